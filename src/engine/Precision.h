#pragma once
// How precisely a value is known, as general chemistry counts it, for results that show the
// digits of their input ("Digits from Input"). A measured number has the significant figures it
// is written with; an exact one (a count, a constant or molar mass of the database, a whole
// number written as an exponent, a factorial) limits nothing. The evaluator carries one beside
// each value on its stack and combines them by the textbook rules:
//
//   * and /       the fewest significant figures of the factors
//   + and -       the fewest decimal places of the terms
//   LOG, LN, PH   as many decimal places as the argument has significant figures
//   EXP, 10^y     as many significant figures as the argument has decimal places
//   SQRT, x^n     the figures of the base (roots and powers; the exponent is taken as written)
//
// Intermediate values keep all their digits; only the figures are carried, and the result is
// rounded once, when it is shown.

#include <string>
#include <string_view>

namespace torvane {

// Bracket text of the database put into an expression: every number written between them is
// exact. Control characters, which the entry line does not produce.
inline constexpr char kExactBegin = '\x0E';
inline constexpr char kExactEnd = '\x0F';
// The zero a leading sign is taken from, which is exact.
inline constexpr std::string_view kExactZero =
    "\x0E"
    "0"
    "\x0F";

// The text without those marks, for the readers of formulas.
inline void RemoveExactMarks(std::string& text) {
  std::erase_if(text, [](char c) { return c == kExactBegin || c == kExactEnd; });
}

struct Precision {
  // More figures and decimal places than any measurement has: the mark of an exact value.
  static constexpr int kExact = 1 << 20;

  int figures = kExact;   // significant figures, at least 1 for a measured value
  int decimals = kExact;  // decimal places; negative when the last figure stands left of the
                          // point (1200 to two figures: -2)

  bool IsExact() const { return figures >= kExact; }
  static constexpr Precision Exact() { return {}; }
  // A measured value known to so many significant figures; its decimal places follow from its
  // size once rounded to them.
  static Precision OfFigures(int figures, double value);
  // A measured value known to so many decimal places; its figures follow from its size (9.996 to
  // two places: three figures, which the display shows as 10.0, one place short of 10.00, as
  // it rounds to figures). A value below its last place keeps one figure; 0 has the figures its
  // decimal places show (0.00: three).
  static Precision OfDecimals(int decimals, double value);
  // A number as written in an expression (digits with at most one decimal point, as a token
  // holds it): 12.0 three figures, 0.0050 two, 2 one, 1200 two, 1200. four.
  static Precision OfWritten(std::string_view number, double value);
};

Precision SumPrecision(Precision a, Precision b, double sum);
Precision ProductPrecision(Precision a, Precision b, double product);
// base^exponent: an exact exponent keeps the base's figures; a measured exponent of the base 10
// (or of an exact base) gives as many figures as it has decimal places, as EXP does.
Precision PowerPrecision(Precision base, double baseValue, Precision exponent, double power);
Precision LogarithmPrecision(Precision argument, double logarithm);
Precision ExponentialPrecision(Precision argument, double exponential);
Precision RootPrecision(Precision argument, double root);

}  // namespace torvane
