// FillTemplate and FillTemplateFile on any value, template and fields: every marker of the
// template is replaced once, and inserted text is never searched again.
//
// Input: the template, then (read from the end) which operation and the value (or the fields).

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "text/EscapeHtml.h"
#include "text/QueryString.h"
#include "text/Template.h"
#include "text/TextBasics.h"

namespace {

using torvane::fuzzing::Require;

// The markers FillTemplate replaces: "%%" found left to right, never overlapping.
std::size_t MarkerCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t p = text.find("%%"); p != std::string_view::npos; p = text.find("%%", p + 2)) {
    ++count;
  }
  return count;
}

void CheckFillTemplate(const std::string& value, const std::string& templateText) {
  const std::string filled = torvane::FillTemplate(value, templateText);
  std::string quoted(torvane::TrimBlanks(templateText));
  for (char& c : quoted) {
    if (c == '\'') c = '"';
  }
  if (value.empty()) {
    Require(filled == quoted, "an empty value changes only the quotes");
    return;
  }
  const std::string escaped = torvane::EscapeForTemplate(value);
  const std::size_t markers = MarkerCount(quoted);
  Require(filled.size() + 2 * markers == quoted.size() + markers * escaped.size(),
          "every marker replaced once by the escaped value");
}

// The template as a file, without touching the disk.
void CheckFillTemplateFile(const std::string& fields, const std::string& content) {
  const int fd = ::memfd_create("template", 0);
  if (fd < 0) return;
  if (::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size())) {
    const std::string filled =
        torvane::FillTemplateFile("/proc/self/fd/" + std::to_string(fd), fields);
    Require(filled.size() >= 2 && filled.ends_with("\r\n"), "every line ends with CR LF");
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool fromFile = input.ConsumeBool();
  const std::string value = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 24));
  const std::string templateText = input.ConsumeRemainingBytesAsString();
  if (fromFile) {
    CheckFillTemplateFile(torvane::DecodeQueryString(value), templateText);
  } else {
    CheckFillTemplate(value, templateText);
  }
  return 0;
}
