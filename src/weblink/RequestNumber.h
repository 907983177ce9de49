#pragma once
// The request number at the start of a link command: it names the command's link item and its
// answer file.

#include <optional>
#include <string_view>

namespace torvane {

// Link items (and so request numbers) go up to this size; a command beyond it is refused.
inline constexpr int kMaxRequestNumber = 10000;

// The number at the start of text, rounded to a whole number (halves to even, as an Integer
// field rounds); 0 when text does not start with a number. Empty when the number's size exceeds
// kMaxRequestNumber.
std::optional<int> RequestNumberOf(std::string_view text);

}  // namespace torvane
