// Digits from Input: results show the significant figures their measured input carries, by the
// rules of general-chemistry courses, through the whole calculation (Calculator::Run).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DatabaseFixture.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing_support::SessionFixture;

// A session over the small database (all digits shown) with the option on.
class InputDigits {
 public:
  InputDigits() : fixture(testing_support::SmallDatabase()) {
    fixture.State().digits.SetFromInput(true);
  }
  // Runs the lines one after the other and returns how the last memory is shown.
  std::string Shown(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      fixture.Run(line);
    const auto& entries = fixture.State().memories.Entries();
    return entries.empty() ? "(no memory)" : entries.back().Text();
  }

  SessionFixture fixture;
};

struct Case {
  std::vector<std::string> lines;  // the last one is the calculation shown
  const char* shown;
};

void ExpectShown(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    InputDigits session;
    EXPECT_EQ(session.Shown(c.lines), c.shown) << c.lines.back();
  }
}

// Counting the figures of a measured number: non-zero digits count, zeros between them count,
// leading zeros never count, trailing zeros count only when a decimal point is written.
TEST(DigitsFromInput, FiguresAsWritten) {
  ExpectShown({
      {{"12.0"}, "12.0"},
      {{"0.0050"}, "5.0E-3"},  // two figures; the display form of two digits
      {{"1.50E-3"}, "1.50E-3"},
      {{"2"}, "2"},
      {{"1200"}, "1.2E+3"},   // trailing zeros without a point do not count
      {{"1200."}, "1200"},    // with the point they do
      {{"1.200E3"}, "1200"},  // scientific notation shows them
      {{"1005"}, "1005"},     // zeros between non-zero digits count
      {{"0.000340"}, "3.40E-4"},
      {{"100.0"}, "100.0"},
  });
}

// Multiplication and division: the result has as many significant figures as the factor with
// the fewest.
TEST(DigitsFromInput, ProductsKeepTheFewestFigures) {
  ExpectShown({
      {{"12.0*2.0"}, "24"},
      {{"0.0050*2.0"}, "1.0E-2"},  // as 0.01#2 shows it
      {{"4.56*1.4"}, "6.4"},
      {{"3.14159/2.0"}, "1.6"},
      {{"1.50*2.00/(0.0821*300.)"}, "0.122"},
      {{"2*3.0"}, "6"},
      {{"6.02E23*2.0"}, "1.2E+24"},
      {{"2.0^10"}, "1.0E+3"},  // a power keeps the figures of its base
      {{"1.5^2"}, "2.3"},
      {{"SQRT(16.0)"}, "4.00"},  // a root too
  });
}

// Addition and subtraction: the result has as many decimal places as the term with the fewest.
TEST(DigitsFromInput, SumsKeepTheFewestDecimalPlaces) {
  ExpectShown({
      {{"12.11+18.0+1.013"}, "31.1"},
      {{"12.11+0.3"}, "12.4"},
      {{"0.0051+103.2"}, "103.2"},
      {{"100+23.4"}, "1.E+2"},  // 100 is known to the hundreds only
      {{"100.+23.4"}, "123"},
      {{"2.50-2.50"}, "0.00"},       // a zero keeps its places
      {{"5.00+4.996"}, "10.0"},      // three figures: the display rounds to figures
      {{"0.0123+0.1"}, "1.E-1"},     // one place: one figure left
      {{"1.0023-1.0021"}, "2.E-4"},  // a difference of near values loses its figures
      {{"-2.50"}, "-2.50"},          // a leading sign takes nothing from 0
  });
}

// Mixed operations: each step follows its own rule on unrounded values; only the statement's
// result is rounded.
TEST(DigitsFromInput, MixedStatementsRoundOnceAtTheEnd) {
  ExpectShown({
      {{"1.2*3.45+10.1"}, "14.2"},
      {{"2.34*1.5+0.049"}, "3.6"},  // rounding 3.51 to 3.5 first would give 3.5
      {{"(12.0+8.4)*1.5"}, "31"},
      {{"10.0/(2.00+3.0)"}, "2.0"},
  });
}

// Logarithms: as many decimal places as the argument has significant figures; antilogarithms
// (10^x, e^x): as many significant figures as the argument has decimal places.
TEST(DigitsFromInput, TheLogarithmRuleBothWays) {
  ExpectShown({
      {{"pH(1.35E-3)"}, "2.870"},
      {{"-LOG(1.35E-3)"}, "2.870"},
      {{"LOG(2.0)"}, "0.30"},
      {{"-LOG(1.0E-7)"}, "7.00"},
      {{"LN(12.0)"}, "2.485"},
      {{"10^-3.70"}, "2.0E-4"},
      {{"10^-2.870"}, "1.35E-3"},  // back to the three figures of the concentration
      {{"EXP(2.50)"}, "12"},
      {{"EXP(-1.500)"}, "0.223"},
  });
}

// Exact numbers limit nothing: molar masses and constants of the database, factorials and whole
// exponents. A result of exact numbers only shows the digits setting (here all digits).
TEST(DigitsFromInput, ExactNumbersDoNotLimit) {
  ExpectShown({
      {{"MW(NaCl)*2.50"}, "146"},
      {{"2.0*MW(H2O)"}, "36"},
      {{"1.00/MW(CaCO3)"}, "9.99E-3"},
      {{"<NA>*2.0"}, "1.2E+24"},
      {{"<NA>; <NA>*2.0"}, "1.2E+24"},  // the constant as a memory already: still exact
      {{"<TWICE>*1.50"}, "9.42"},       // a constant's formula: its numbers are exact too
      {{"5!"}, "120"},
      {{"MW(H2O)"}, "18.015"},
      {{"25.0", "<CTOK(X)>"}, "298.2"},  // X + 273.15: X's one decimal place
  });
}

// A memory counts with the digits it was shown with; one of the database stays exact; X is the
// last result and counts as its memory does.
TEST(DigitsFromInput, MemoriesAndXCarryTheirDigits) {
  ExpectShown({
      {{"1.50*2.0", "M1*3.000"}, "9.0"},
      {{"MW(NaCl)", "M1*2.50"}, "146"},
      {{"12.0", "X*2.00"}, "24.0"},
      {{"10.0/MW(CaCO3); X*MW(CaO)"}, "5.60"},  // X of the statement before
      {{"1.5*2.0; 3.0*1.00"}, "3.0"},           // the line's memory is shown as its last result
  });
}

// What the rules leave open: a digits directive decides for its line; an equation's solution
// has the fewest figures of its measured numbers; the display takes at most nine.
TEST(DigitsFromInput, DirectivesEquationsAndTheDisplaysLimit) {
  ExpectShown({
      {{"0.0050*2.0#4"}, "0.01000"},
      {{"0.01#2"}, "1.0E-2"},
      {{"X^2=1.8E-10"}, "1.3E-5"},
      {{"2.0*10.0=0.50*0.0821*X"}, "4.9E+2"},
      {{"1.23456789012*1.00000000000"}, "1.23456789"},
  });
}

TEST(DigitsFromInput, TheMemoryKeepsTheFullValueAndTheDigitsItShows) {
  InputDigits session;
  session.fixture.Run("MW(NaCl)*2.50");
  const Memories& memories = session.fixture.State().memories;
  EXPECT_THAT(session.fixture.MemoryLines(),
              ElementsAre("M1: 58.44\tMW(NaCl)", "M2: 146\tMW(NaCl)*2.50"));
  EXPECT_DOUBLE_EQ(memories.Value(2), 2.5 * (22.990 + 35.45));
  EXPECT_EQ(memories.Digits(2), 3);
  EXPECT_EQ(memories.Figures(2), 3);
  EXPECT_EQ(memories.Figures(1), 0) << "the molar mass is exact";
  EXPECT_EQ(session.fixture.platform.clipboard, "146");
  session.fixture.Run("M2");
  EXPECT_EQ(session.fixture.platform.clipboard, "146") << "recalled with its own digits";
}

// The marks that tell exact database text apart are the calculation's own: typed, sent or
// stored ones do not split the numbers they stand in.
TEST(DigitsFromInput, MarksInTheInputChangeNoValue) {
  std::string database = testing_support::SmallDatabase();
  const std::string gas = "R=8.314|gas constant\n";
  database.replace(database.find(gas), gas.size(),
                   gas +
                       "MARKED=2\x0e"
                       "5\x0f|stored with marks\n");
  for (const bool fromInput : {false, true}) {
    SessionFixture fixture(database);
    fixture.State().digits.SetFromInput(fromInput);
    fixture.Run(
        "1.5\x0e"
        "0*2");
    fixture.Run("<MARKED>*1.0");
    const Memories& memories = fixture.State().memories;
    ASSERT_EQ(memories.MemoryCount(), 2) << fromInput;
    EXPECT_DOUBLE_EQ(memories.Value(1), 3.0) << fromInput;
    EXPECT_DOUBLE_EQ(memories.Value(2), 25.0) << fromInput;
  }
}

TEST(DigitsFromInput, OffTheDigitsSettingDecidesAsBefore) {
  SessionFixture fixture(testing_support::SmallDatabase());
  fixture.Run("0.0050*2.0");
  fixture.Run("MW(NaCl)*2.50");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 0.01\t0.0050*2.0", "M2: 58.44\tMW(NaCl)",
                                                 "M3: 146.1\tMW(NaCl)*2.50"));
}

// Results of exact numbers only keep the digits setting, not the figures of the display.
TEST(DigitsFromInput, ExactResultsShowTheDigitsSetting) {
  InputDigits session;
  session.fixture.Run("#4");
  EXPECT_EQ(session.Shown({"MW(H2O)"}), "18.02");
  EXPECT_EQ(session.Shown({"5!/3!"}), "20.00");
  EXPECT_EQ(session.Shown({"M2*1.0"}), "20") << "an exact memory limits nothing";
}

}  // namespace
}  // namespace torvane
