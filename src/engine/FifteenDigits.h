#pragma once
// The decimal digits every display of a number rounds from: its 15 significant digits.

#include <array>

namespace torvane {

struct FifteenDigits {
  std::array<char, 15> digits{};  // '0' to '9', the first one non-zero unless the value is 0
  int exponent = 0;               // the magnitude is d.dddddddddddddd x 10^exponent
};

// The 15-digit decimal form of a finite, non-negative magnitude (0 has exponent 0).
FifteenDigits FifteenDigitsOf(double magnitude);

// The decimal exponent of the magnitude once rounded, half away from zero, to n significant
// digits of its 15-digit form: 9.996 to three digits is 10.0, exponent 1. n above 15 counts as 15.
int RoundedExponent(double magnitude, int n);

}  // namespace torvane
