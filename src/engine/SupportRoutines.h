#pragma once
// Small routines that the forms share.

#include <string>
#include <string_view>

#include "forms/Controls.h"

namespace torvane {

// 1-based position of the last occurrence of character in text, 0 when there is none.
int LastPosition(std::string_view text, char character);
int LastPosition(double number, char character);

// True when value converts to a number (see ParseNumber).
bool IsNumber(std::string_view value);

// The text without any blank (other white space, such as tabs, stays).
std::string RemoveSpaces(std::string_view text);

// Sets five tab stops of a list box and redraws it.
void SetTabStops(ListBox& listBox, std::int16_t t1, std::int16_t t2, std::int16_t t3,
                 std::int16_t t4, std::int16_t t5);

}  // namespace torvane
