#include "engine/Precision.h"

#include <algorithm>
#include <cmath>

#include "engine/FifteenDigits.h"

namespace torvane {

Precision Precision::OfFigures(int figures, double value) {
  if (figures >= kExact) return Exact();
  figures = std::max(figures, 1);
  return {figures, figures - 1 - RoundedExponent(std::fabs(value), figures)};
}

Precision Precision::OfDecimals(int decimals, double value) {
  if (decimals >= kExact) return Exact();
  const double magnitude = std::fabs(value);
  if (!(magnitude > 0) || !std::isfinite(magnitude)) return {std::max(decimals + 1, 1), decimals};
  // Counted on the unrounded value: the display rounds to figures, so 9.996 to two places shows
  // as 10.0 (three figures), never as 9.996.
  return {std::max(FifteenDigitsOf(magnitude).exponent + 1 + decimals, 1), decimals};
}

Precision Precision::OfWritten(std::string_view number, double value) {
  bool point = false;
  bool nonZeroSeen = false;
  int decimals = 0;       // digits after the point
  int fromFirst = 0;      // digits from the first non-zero one on
  int trailingZeros = 0;  // zeros after the last non-zero digit
  for (char c : number) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    if (point) ++decimals;
    if (c != '0') {
      nonZeroSeen = true;
      trailingZeros = 0;
    } else if (nonZeroSeen) {
      ++trailingZeros;
    }
    if (nonZeroSeen) ++fromFirst;
  }
  // A zero is known to the places it is written with.
  if (!nonZeroSeen) return OfDecimals(decimals, value);
  // Trailing zeros count only after a decimal point: 1200 has two figures, 1200. four.
  return OfFigures(point ? fromFirst : fromFirst - trailingZeros, value);
}

Precision SumPrecision(Precision a, Precision b, double sum) {
  if (a.IsExact() && b.IsExact()) return Precision::Exact();
  return Precision::OfDecimals(std::min(a.decimals, b.decimals), sum);
}

Precision ProductPrecision(Precision a, Precision b, double product) {
  if (a.IsExact() && b.IsExact()) return Precision::Exact();
  return Precision::OfFigures(std::min(a.figures, b.figures), product);
}

Precision PowerPrecision(Precision base, double baseValue, Precision exponent, double power) {
  // 10^y is the antilogarithm: its base is a definition, not a measurement.
  if (baseValue == 10) base = Precision::Exact();
  if (exponent.IsExact()) {
    return base.IsExact() ? Precision::Exact() : Precision::OfFigures(base.figures, power);
  }
  if (base.IsExact()) return Precision::OfFigures(std::max(exponent.decimals, 1), power);
  return Precision::OfFigures(base.figures, power);
}

Precision LogarithmPrecision(Precision argument, double logarithm) {
  if (argument.IsExact()) return Precision::Exact();
  return Precision::OfDecimals(argument.figures, logarithm);
}

Precision ExponentialPrecision(Precision argument, double exponential) {
  if (argument.IsExact()) return Precision::Exact();
  return Precision::OfFigures(std::max(argument.decimals, 1), exponential);
}

Precision RootPrecision(Precision argument, double root) {
  if (argument.IsExact()) return Precision::Exact();
  return Precision::OfFigures(argument.figures, root);
}

}  // namespace torvane
