#pragma once
// Memories keep their full value between the pages of a web session: beside each memory's shown
// text (field "M" i, rounded to the digits in force) the answer carries a hidden field "V" i
// holding the value with 17 significant digits, a "|", and that shown text. A request whose
// "V" i still names the text in "M" i gets the full value back; a memory edited by hand (or sent
// by a page without the field) is read from "M" i.

#include <string>
#include <string_view>

namespace torvane {

// The value with 17 significant digits, enough to read back the very same double.
std::string FullValueText(double value);

// The hidden input of memory number, shown as shown: <input type="hidden" name="V3"
// value="0.66666666666666663|0.667">, with the template's escaping.
std::string FullValueLine(int number, double value, std::string_view shown);

// The value memory i takes from its fields "V" i (full value, "|", shown text) and "M" i: the
// full value when the shown text is what "M" i holds (blanks at both ends aside) and the full
// value is a finite number; otherwise the number at the start of "M" i, 0 when it overflows.
double RestoredMemoryValue(std::string_view fullField, std::string_view shownField);

}  // namespace torvane
