#pragma once

#include <string>
#include <string_view>

namespace torvane {

// The marker that stands in for the search text while a replacement that contains it is made.
inline constexpr char kReplaceMarker = '\x1F';

// Replaces every occurrence of search in text. When the replacement contains the search text,
// every occurrence is replaced once (through the marker character, which is itself replaced by
// the replacement wherever it already stood in the text). Otherwise the search starts again from
// the beginning after each replacement, so occurrences that a replacement forms are replaced too:
// "  " by " " leaves no run of blanks, "ab" by "b" turns "aaab" into "b".
void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement);

}  // namespace torvane
