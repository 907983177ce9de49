// The full values of memories between the pages of a web session: written with 17 digits beside
// the shown text, taken back only while the shown text is still what the visitor's page sends.

#include "weblink/FullMemoryValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvane {
namespace {

TEST(FullMemoryValuesTest, TheTextReadsBackAsTheSameNumber) {
  for (const double value : {2.0 / 3, 249.677, -1.0 / 7, 1e-300, 6.02214076e23, 1e100, 0.1, 5.0}) {
    EXPECT_EQ(RestoredMemoryValue(FullValueText(value) + "|x", "x"), value) << value;
  }
  EXPECT_EQ(FullValueText(2.0 / 3), "0.66666666666666663");
  EXPECT_EQ(FullValueText(249.677), "249.67699999999999");
  EXPECT_EQ(FullValueText(5), "5");
}

TEST(FullMemoryValuesTest, TheLineIsAHiddenInputWithTheValueAndTheShownText) {
  EXPECT_EQ(FullValueLine(1, 2.0 / 3, "0.667"),
            "<input type=\"hidden\" name=\"V1\" value=\"0.66666666666666663|0.667\">");
  EXPECT_EQ(FullValueLine(12, -2.5E-7, " -2.50E-07 "),
            "<input type=\"hidden\" name=\"V12\" value=\"-2.4999999999999999e-07|-2.50E-07\">");
}

struct RestoreCase {
  const char* what;
  const char* full;   // the V field as sent
  const char* shown;  // the M field as sent
  double expected;
};

const RestoreCase kRestoreCases[] = {
    {"the page's own pair", "0.66666666666666663|0.667", "0.667", 2.0 / 3},
    {"blanks around the shown texts", "0.66666666666666663| 0.667 ", " 0.667", 2.0 / 3},
    {"a value edited by hand", "0.66666666666666663|0.667", "0.5", 0.5},
    {"no V field", "", "0.667", 0.667},
    {"no bar", "0.66666666666666663", "0.667", 0.667},
    {"a full value that is no number", "abc|0.667", "0.667", 0.667},
    {"a full value with more after it", "0.6666x|0.667", "0.667", 0.667},
    {"an overflowing full value", "1E999|0.667", "0.667", 0.667},
    {"an overflowing shown value", "", "1E999", 0},
    {"a text after the number", "", "12abc", 12},
};

TEST(FullMemoryValuesTest, TheFullValueOnlyWhileTheShownTextMatches) {
  for (const RestoreCase& c : kRestoreCases) {
    EXPECT_EQ(RestoredMemoryValue(c.full, c.shown), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace torvane
