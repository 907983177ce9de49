#pragma once
// Small routines of the evaluation and the preparation of statements.

#include <string>
#include <string_view>

namespace torvane {

// 1-based position of the last occurrence of character in text, 0 when there is none.
int LastPosition(std::string_view text, char character);
int LastPosition(double number, char character);

// True when value converts to a number (see ParseNumber).
bool IsNumber(std::string_view value);

// The text without any blank (other white space, such as tabs, stays).
std::string RemoveSpaces(std::string_view text);

}  // namespace torvane
