#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torvane {

// How the text is compared with the search text.
enum class CompareCase {
  Exact,
  Upper,  // the text upper-cased (ASCII); the search text is given in upper case
};

// Replaces the leftmost occurrence of search, again and again, until the text holds none, so
// occurrences that a replacement forms are replaced too ("ab" by "b" turns "aaab" into "b").
// Stops after the replacement that makes the text longer than maxLength or the number of
// replacements greater than maxReplacements, and then returns false; the text holds what was
// done. One pass over the text, plus the characters of the replacements made.
[[nodiscard]] bool ReplaceRepeatedly(std::string& text, std::string_view search,
                                     std::string_view replacement, CompareCase compare,
                                     std::size_t maxLength, std::size_t maxReplacements);

}  // namespace torvane
