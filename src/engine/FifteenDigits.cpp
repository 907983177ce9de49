/*
 * Has std::to_chars round a magnitude to 15 digits, then decides any shorter rounding by comparing
 * those characters, without further floating-point arithmetic.
 */
#include "engine/FifteenDigits.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace torvane {

FifteenDigits FifteenDigitsOf(double magnitude) {
  char buffer[48];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14)
          .ptr;
  FifteenDigits form;
  std::size_t n = 0;
  const char* p = buffer;
  for (; p != end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && n < form.digits.size()) form.digits[n++] = *p;
  }
  if (p != end) {
    ++p;
    // from_chars accepts a minus but no plus, so "e+05" is read from its 0.
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, form.exponent);
  }
  return form;
}

int RoundedExponent(double magnitude, int n) {
  if (!(magnitude > 0) || !std::isfinite(magnitude)) return 0;
  const FifteenDigits form = FifteenDigitsOf(magnitude);
  if (n < 1) n = 1;
  // With n at 15 or more there is no next digit to round on, and digits[kept] would be out of
  // bounds.
  if (n >= static_cast<int>(form.digits.size())) return form.exponent;
  const auto kept = static_cast<std::size_t>(n);
  if (form.digits[kept] < '5') return form.exponent;
  // Rounding up carries into the exponent only when every kept digit is a 9.
  for (std::size_t i = 0; i < kept; ++i) {
    // 9.986 to three digits stops here at the 8 and keeps exponent 0.
    if (form.digits[i] != '9') return form.exponent;
  }
  return form.exponent + 1;
}

}  // namespace torvane
