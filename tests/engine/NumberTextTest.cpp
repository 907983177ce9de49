/*
 * Checks three number-text functions against tables: a strict test that a whole text is a number,
 * a lenient read of the number a text begins with, and formatting to 15 significant digits.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvane {
namespace {

// The whole text has to be one number. 1E999 is well formed but beyond the range of a double, so
// it is refused too.
TEST(IsNumber, AcceptsTheUsualDecimalForms) {
  const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"1.5E3", true},  {" -2 ", true},    {"+3", true},
      {"0.5", true},    {".5", true},      {"5.", true},
      {"1D3", true},    {"6.02e23", true}, {" 6.02214076E+23", true},
      {"", false},      {" ", false},      {"12abc", false},
      {"abc", false},   {".", false},      {"1.2.3", false},
      {"1E", false},    {"--1", false},    {"1 2", false},
      {"1E999", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(NumberAtStart, ReadsTheLeadingNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2Q", 2},
      {"abc", 0},
      {"", 0},
      {"  12.5|x", 12.5},
      {"1D3", 1000},
      {"1.5E-3", 0.0015},
      {"-4", -4},
      {"1.2.3", 1.2},
      {"7.", 7},
      {"1E", 1},
      {"\t3", 3},
      {"txtX", 0},
      {"1.008|Hydrogen", 1.008},
      {"0.95O", 0.95},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(NumberAtStart(c.text), c.value) << c.text;
  // A value out of range is not refused here: too large gives infinity, too small gives 0.
  EXPECT_TRUE(std::isinf(NumberAtStart("1D400")));
  EXPECT_EQ(NumberAtStart("1D-400"), 0);
}

// 1e15 needs 16 digits and switches to exponent form, while 123456789012345 has 15 and stays
// plain. Negative zero loses its sign.
TEST(GeneralNumberText, FifteenSignificantDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {2, "2"},
      {-2.5, "-2.5"},
      {0.5, "0.5"},
      {1.0 / 3, "0.333333333333333"},
      {18.01528, "18.01528"},
      {1e15, "1E+15"},
      {123456789012345, "123456789012345"},
      {1.5e-5, "1.5E-05"},
      {0.0001, "0.0001"},
      {6.02214076e23, "6.02214076E+23"},
      {2.9999999999999996, "3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GeneralNumberText(c.value), c.text);
}

}  // namespace
}  // namespace torvane
