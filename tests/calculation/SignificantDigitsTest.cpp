/*
 * Checks how a number is written with a chosen count of significant digits. The helper follows the
 * required order: set the count, build the format, then format the value. One table covers the
 * pattern that results from a count, the others the text of single values.
 */
#include "calculation/SignificantDigits.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

std::string Format(int digits, double x) {
  SignificantDigits significant;
  significant.SetDigits(digits);
  significant.BuildSignificantFormat();
  return significant.FormatSignificant(x);
}

TEST(BuildSignificantFormat, Patterns) {
  // The cases reduce a count to its last decimal digit, so 12 acts as 2 and 10 as 0; a negative
  // count also gives 0, which means an empty pattern.
  const struct {
    int digits;
    const char* pattern;
    int reduced;
  } cases[] = {{0, "", 0},        {1, "0.E+0", 1}, {3, "0.00E+0", 3}, {9, "0.00000000E+0", 9},
               {12, "0.0E+0", 2}, {10, "", 0},     {-3, "", 0}};
  for (const auto& c : cases) {
    SignificantDigits significant;
    significant.SetDigits(c.digits);
    significant.BuildSignificantFormat();
    EXPECT_EQ(significant.Digits(), c.reduced) << c.digits;
    EXPECT_EQ(significant.Format(), c.pattern) << c.digits;
  }
}

TEST(FormatSignificant, ThreeDigits) {
  // Rounding comes before the choice of notation: 99.96 becomes 100 and stays plain, but 999.6
  // becomes 1.00E+3. The double nearest 2.675 lies slightly below it, yet 2.68 is expected.
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {1234.5, "1.23E+3"},   {123.4, "123"},         {12.34, "12.3"},
      {1.234, "1.23"},       {0.1234, "0.123"},      {0.01234, "0.0123"},
      {0.001234, "1.23E-3"}, {-12.34, "-12.3"},      {0, "0.00"},
      {9.996, "10.0"},       {123456789, "1.23E+8"}, {99.96, "100"},
      {999.6, "1.00E+3"},    {2.675, "2.68"},        {-0.0005, "-5.00E-4"},
      {1e-300, "1.00E-300"}, {18.01528, "18.0"},     {1.7976931348623157e308, "1.80E+308"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Format(3, c.x), c.text) << c.x;
}

TEST(FormatSignificant, OtherDigitCounts) {
  const struct {
    int digits;
    double x;
    const char* text;
  } cases[] = {
      {1, 7, "7"},
      {1, 12, "1.E+1"},
      {1, 0.5, "5.E-1"},
      {1, 2.5, "3"},
      {1, 0, "0"},
      {1, 9.6, "1.E+1"},
      {2, 2.0 / 3, "0.67"},
      {4, 0.001234, "1.234E-3"},
      {4, 0.01234, "0.01234"},
      {6, 249.6826, "249.683"},
      {9, 1.0 / 3, "0.333333333"},
      {0, 18.01528, "18.01528"},
      {0, -2.5, "-2.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Format(c.digits, c.x), c.text) << c.digits << " " << c.x;
}

}  // namespace
}  // namespace torvane
