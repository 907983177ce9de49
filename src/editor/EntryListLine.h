#pragma once
// A line of the editor's entry list: abbreviation, Tab, value, Tab, description.

#include <array>
#include <string>
#include <string_view>

namespace torvane {

using EntryFields = std::array<std::string, 3>;  // abbreviation, value, description
inline constexpr int kAbbreviationField = 0, kValueField = 1, kDescriptionField = 2;

// Field i is the text before the first Tab of what is left, all of it when there is none.
inline EntryFields SplitEntryListLine(std::string_view line) {
  EntryFields fields;
  for (std::string& field : fields) {
    const std::size_t tab = line.find('\t');
    field.assign(line.substr(0, tab));
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
  }
  return fields;
}

inline std::string JoinEntryListLine(const EntryFields& fields) {
  return fields[0] + '\t' + fields[1] + '\t' + fields[2];
}

// What the file stores: the value, and "|" and the description when there is one.
inline std::string StoredValueText(const EntryFields& fields) {
  if (fields[kDescriptionField].empty()) return fields[kValueField];
  return fields[kValueField] + "|" + fields[kDescriptionField];
}

}  // namespace torvane
