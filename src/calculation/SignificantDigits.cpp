#include "calculation/SignificantDigits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/FifteenDigits.h"
#include "engine/NumberText.h"

namespace torvane {
namespace {

struct DecimalForm {
  std::string digits;  // significant digits, the first one non-zero unless the value is 0
  int exponent = 0;    // the value is d.ddd x 10^exponent
};

// The magnitude rounded to n significant digits, half away from zero, from its 15-digit form.
DecimalForm RoundToDigits(double magnitude, int n) {
  const FifteenDigits fifteen = FifteenDigitsOf(magnitude);
  DecimalForm form;
  form.digits.assign(fifteen.digits.begin(), fifteen.digits.end());
  form.exponent = fifteen.exponent;
  const bool roundUp = form.digits[static_cast<std::size_t>(n)] >= '5';
  form.digits.resize(static_cast<std::size_t>(n));
  if (roundUp) {
    int i = n - 1;
    while (i >= 0 && form.digits[static_cast<std::size_t>(i)] == '9') {
      form.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++form.digits[static_cast<std::size_t>(i)];
    } else {
      // The carry moves into the exponent: 9.996 to three digits is 1.00E+1.
      form.digits.insert(form.digits.begin(), '1');
      form.digits.pop_back();
      ++form.exponent;
    }
  }
  return form;
}

std::string FixedPoint(const std::string& m, int e, int n) {
  if (e == n - 1) return m;
  if (e >= 0) return m.substr(0, static_cast<std::size_t>(e + 1)) + "." + m.substr(e + 1);
  return "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + m;
}

std::string Scientific(const std::string& m, int e) {
  return m.substr(0, 1) + "." + m.substr(1) + "E" + (e < 0 ? "-" : "+") +
         std::to_string(std::abs(e));
}

}  // namespace

int SignificantDigits::DigitsShownIn(std::string_view text) {
  int fromFirst = 0;
  int all = 0;
  for (char c : text) {
    if (c == 'E' || c == 'e') break;
    if (c < '0' || c > '9') continue;  // the sign and the point
    ++all;
    if (c != '0' || fromFirst > 0) ++fromFirst;
  }
  return fromFirst > 0 ? fromFirst : all;
}

void SignificantDigits::BuildSignificantFormat() {
  digits_ %= 10;
  // A negative count (only from a hand-edited configuration) has no pattern: show all digits.
  if (digits_ < 0) digits_ = 0;
  format_ =
      digits_ == 0 ? "" : "0." + std::string(static_cast<std::size_t>(digits_ - 1), '0') + "E+0";
}

std::string SignificantDigits::Format(double x, int n) {
  if (n <= 0 || !std::isfinite(x)) return GeneralNumberText(x);
  n = std::min(n, 14);  // the 15-digit form rounds to at most 14
  const DecimalForm form = RoundToDigits(std::fabs(x), n);
  const int e = form.exponent;
  std::string s =
      (std::abs(e) < n && e >= -2) ? FixedPoint(form.digits, e, n) : Scientific(form.digits, e);
  if (x < 0) s.insert(0, "-");
  return s;
}

}  // namespace torvane
