// IniDocument on any file content: it serializes back byte for byte; a write or delete of any
// section, key and value is either refused (nothing changes) or reads back as written, also
// after the file is read afresh, and leaves every other key's value as it was.
//
// Input: the file, then (read from the end) the operation, section, key and value.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "config/IniDocument.h"
#include "text/TextBasics.h"

namespace {

using torvane::IniDocument;
using torvane::TrimBlanksAndTabs;
using torvane::fuzzing::Require;

enum class Operation { Set, DeleteKey, DeleteSection };

struct Probe {
  std::string section;
  std::string key;
  std::optional<std::string> value;
};

std::optional<std::string> ValueOf(const IniDocument& document, std::string_view section,
                                   std::string_view key) {
  const auto value = document.Value(section, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

// Names of the sections the content seems to have: the text after "[" of lines that begin with
// one, up to "]" (a guess of its own, so that the document's reading is not asked to check
// itself); the document says which of them have keys.
std::vector<std::string> SectionNames(std::string_view content) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < content.size() && names.size() < 64) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    const std::string_view line = TrimBlanksAndTabs(content.substr(start, end - start));
    if (line.starts_with('[')) {
      const std::string_view name = line.substr(1, line.find(']') - 1);
      names.emplace_back(TrimBlanksAndTabs(name));
    }
    start = end + 1;
  }
  return names;
}

std::vector<Probe> Probes(const IniDocument& document, std::string_view content,
                          const std::string& section, const std::string& key) {
  std::vector<Probe> probes;
  for (const std::string& name : SectionNames(content)) {
    std::string list;
    document.AppendKeyList(name, list);
    for (std::size_t begin = 0, end; (end = list.find('\0', begin)) != std::string::npos;
         begin = end + 1) {
      if (probes.size() >= 256) return probes;
      std::string keyName = list.substr(begin, end - begin);
      probes.push_back({name, keyName, ValueOf(document, name, keyName)});
    }
  }
  probes.push_back({section, key, ValueOf(document, section, key)});
  return probes;
}

bool Affected(const Probe& probe, Operation operation, const std::string& section,
              const std::string& key) {
  if (!torvane::EqualsIgnoringCase(probe.section, section)) return false;
  return operation == Operation::DeleteSection || torvane::EqualsIgnoringCase(probe.key, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto operation = static_cast<Operation>(input.ConsumeIntegralInRange(0, 2));
  const std::string section = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 32));
  const std::string key = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 32));
  const std::string value = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 64));
  const std::string content = input.ConsumeRemainingBytesAsString();

  IniDocument document = IniDocument::Parse(content);
  Require(document.Serialize() == content, "an unchanged document writes back as read");
  const std::vector<Probe> before = Probes(document, content, section, key);

  bool changed = true;
  std::optional<std::string> expected;
  switch (operation) {
    case Operation::Set:
      changed = document.SetValue(section, key, value);
      if (changed) expected = std::string(TrimBlanksAndTabs(value));
      break;
    case Operation::DeleteKey:
      document.DeleteKey(section, key);
      break;
    case Operation::DeleteSection:
      document.DeleteSection(section);
      break;
  }
  if (!changed) {
    Require(document.Serialize() == content, "a refused write changes nothing");
    return 0;
  }
  const IniDocument reread = IniDocument::Parse(document.Serialize());
  Require(ValueOf(document, section, key) == expected, "the written key reads back");
  Require(ValueOf(reread, section, key) == expected, "the written key reads back afresh");
  for (const Probe& probe : before) {
    if (Affected(probe, operation, section, key)) continue;
    Require(ValueOf(reread, probe.section, probe.key) == probe.value,
            "every other key keeps its value");
  }
  return 0;
}
