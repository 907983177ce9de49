#pragma once
// Conversions between numbers and text shared by the whole program.

#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// The number at the start of a text, 0 when it does not begin with one: leading blanks and tabs,
// an optional sign, digits with at most one decimal point, and an optional power of ten written
// with E or D ("1D3" is 1000). Anything else ends the number ("2Q" is 2, "abc" is 0). A number
// too large for a double gives an infinity of its sign.
double NumberAtStart(std::string_view text);

// The whole text as a number: blanks at both ends, an optional sign, digits with an optional
// decimal point and an optional exponent (E or D). Empty when anything else is in the text.
std::optional<double> ParseNumber(std::string_view text);
// True when the text converts to a number (see ParseNumber).
inline bool IsNumber(std::string_view text) {
  return ParseNumber(text).has_value();
}

// The general text form of a number: at most 15 significant digits, no leading blank, a "-" for
// negative values, trailing zeros dropped, and the exponent form (1E+15, 1.5E-05) when the
// decimal exponent is below -4 or at least 15 — the same switch points as a hand calculator's
// 15-digit display, so every shown digit is significant.
std::string GeneralNumberText(double value);

}  // namespace torvane
