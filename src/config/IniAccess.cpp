/*
 * Reads and writes INI values by section and key on top of the file store, always in the file
 * currentIniFile_ names at that moment. Reads load a document from the store and cut the result to
 * fixed buffer sizes. Writes pass the store a function that edits the document and says whether
 * the edit could be made; afterwards they set databaseChanged_ and call the observer, whatever the
 * outcome.
 */
#include "config/IniAccess.h"

#include "config/IniFileStore.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// The fixed buffers of the private-profile functions: a value of 499 characters and a key
// list of 30000 (of which a list that does not fit keeps 29998).
constexpr std::size_t kValueLimit = 499;
constexpr std::size_t kSectionBuffer = 30000;

}  // namespace

// The result refers to sectionScratch_, so the next call overwrites it; a caller that needs the
// name for longer must copy it, as WriteIniValue does.
const std::string& IniAccess::SectionName(std::string_view section, std::string_view subsection) {
  sectionScratch_.assign(section);
  if (!subsection.empty()) {
    sectionScratch_ += '-';
    sectionScratch_ += subsection;
  }
  return sectionScratch_;
}

std::string IniAccess::ReadIniValue(std::string_view section, std::string_view subsection,
                                    std::string_view key, std::string* description) {
  const IniDocument& document = store_.Load(currentIniFile_);
  const auto found = document.Value(SectionName(section, subsection), key);
  // The limit counts the stored characters, before any blank is dropped below, so a long value
  // with " (" in it comes out shorter than 499.
  const std::string_view stored = found ? found->substr(0, kValueLimit) : std::string_view();
  std::string replaced;
  std::string_view raw = stored;
  if (stored.find(" (") != std::string_view::npos) {
    replaced.assign(stored);
    ReplaceAll(replaced, " (", "(");
    raw = replaced;
  }
  const std::size_t bar = raw.find('|');
  if (description != nullptr) {
    if (bar == std::string_view::npos) {
      description->clear();
    } else {
      description->assign(TrimBlanks(raw.substr(bar + 1)));
    }
  }
  // Without a bar, bar is npos and the whole text is the value.
  return std::string(raw.substr(0, bar));
}

std::string IniAccess::ReadIniSection(std::string_view section) {
  std::string list;
  store_.Load(currentIniFile_).AppendKeyList(section, list);
  // A list of 29999 characters stays whole, one of 30000 is cut to 29998. The cut can fall inside
  // a name and leave it without its separator.
  if (list.size() + 1 > kSectionBuffer) list.resize(kSectionBuffer - 2);
  return list;
}

std::string IniAccess::PopListItem(std::string& list) {
  const std::size_t separator = list.find(kListSeparator);
  // A rest without a separator gives "" and stays in the list, so a walk that stops at the first
  // empty item skips a name that was cut short.
  std::string item =
      (separator != std::string::npos && separator > 0) ? list.substr(0, separator) : "";
  if (separator != std::string::npos) list.erase(0, separator + 1);
  return item;
}

bool IniAccess::WriteIniValue(std::string_view section, std::string_view subsection,
                              std::string_view key, std::string_view value) {
  const std::string name = SectionName(section, subsection);
  const std::string_view separator(&kListSeparator, 1);
  const bool written = store_.Update(currentIniFile_, [&](IniDocument& document) {
    // Deletions count as done even when the section or key was not there.
    if (value == separator) {
      if (key == separator) {
        document.DeleteSection(name);
      } else {
        document.DeleteKey(name, key);
      }
      return true;
    }
    return document.SetValue(name, key, value);
  });
  databaseChanged_ = true;
  if (afterWrite_) afterWrite_();
  return written;
}

IniAccess::BatchOutcome IniAccess::WriteIniValues(const std::vector<IniEdit>& edits,
                                                  std::size_t sizeLimit) {
  bool tooLarge = false;
  const bool written = store_.Update(currentIniFile_, [&](IniDocument& document) {
    const std::size_t before = document.Size();
    if (!document.Apply(edits)) return false;
    // A file already over the limit may still be edited if it does not grow: with a limit of 100,
    // going from 120 to 110 is written, from 120 to 130 refused.
    tooLarge = document.Size() > sizeLimit && document.Size() > before;
    return !tooLarge;
  });
  databaseChanged_ = true;
  if (afterWrite_) afterWrite_();
  if (tooLarge) return BatchOutcome::TooLarge;
  return written ? BatchOutcome::Written : BatchOutcome::Failed;
}

void IniAccess::InstallDeferredWrites(IniFileStore::DeferredWrites& writes) {
  store_.Install(writes);
  databaseChanged_ = true;
  if (afterWrite_) afterWrite_();
}

}  // namespace torvane
