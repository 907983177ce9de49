#include "chemistry/FormulaParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/CalculationFailure.h"
#include "support/SessionFixture.h"

namespace torvane {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing_support::SessionFixture;

// Round weights, so that every expected mass can be added up by hand. Boron has no mass.
constexpr const char* kParserDatabase =
    "[AtomicWeights]\n"
    "H=1\nHe=4\nLi=7\nBe=9\nB=|no mass known\nC=12\nN=14\nO=16\nF=19\nNe=20\nNa=23\nMg=24\n"
    "Al=27\nSi=28\nP=31\nS=32\nCl=35.5\nAr=40\nK=39\nCa=40\nSc=45\nTi=48\nV=51\nCr=52\nMn=55\n"
    "Fe=56\nCo=59\nNi=58.5\nCu=63.5\nZn=65.5\n"
    "[Constants-Radicals]\n"
    "Me=CH3\n"
    "Qq=QqH|refers to itself\n";

constexpr double kWater = 18;

struct Outcome {
  double mass = 0;
  EntryKind kind = EntryKind::Form;
  bool failed = false;
  std::string message;              // what the calculation stored for the user
  Fault fault = Fault::Unexpected;  // the kind of failure
};

class FormulaParserTest : public testing::Test {
 protected:
  FormulaParserTest() : fixture(kParserDatabase) {}

  Session& session() { return *fixture.session; }
  FormulaParser& parser() { return session().calculator.Formulas(); }
  // The molar mass; the statement's kind becomes what the driver makes of the reading.
  double Mass(const std::string& text) {
    const MassResult result = parser().MolarMass(text);
    session().state.statement.Kind = result.isFormula ? EntryKind::Form : EntryKind::Calc;
    return result.mass;
  }
  Outcome Run(const std::string& text) {
    Outcome outcome;
    try {
      outcome.mass = Mass(text);
    } catch (const CalculationFailure& failure) {
      outcome.failed = true;
      outcome.fault = failure.Kind();
      if (failure.IsMessage()) outcome.message = failure.Text();
    }
    outcome.kind = session().state.statement.Kind;
    return outcome;
  }

  SessionFixture fixture;
};

void ExpectMass(double actual, double expected, const std::string& formula) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << formula;
}

TEST_F(FormulaParserTest, WaysOfWritingWater) {
  for (const char* formula :
       {"H2O", "(H2O)", "H2O1", "H 2 O", " H2O ", "((H2O))", "(H)2O", "HOH", "H2(O)1"}) {
    ExpectMass(Mass(formula), kWater, formula);
    EXPECT_EQ(session().state.statement.Kind, EntryKind::Form) << formula;
  }
}

TEST_F(FormulaParserTest, ComponentsAndTheirMultipliers) {
  const struct {
    const char* formula;
    double mass;
  } cases[] = {
      {"2H2O", 2 * kWater},
      {"CuSO4.5H2O", 159.5 + 5 * kWater},
      {"CuSO4(.)5H2O", 159.5 + 5 * kWater},
      {"CuSO4 + 5 H2O", 159.5 + 5 * kWater},
      {"CaCl2.2H2O", 111 + 2 * kWater},
      {"NaCl+KCl", 58.5 + 74.5},
      {"2NaCl+3KCl", 2 * 58.5 + 3 * 74.5},
      {"NaCl+", 58.5},
      // The 2 does not begin with 0, so the dot separates: an empty component, then 5 H2O.
      {"2.5H2O", 5 * kWater},
      {"0.5H2O", 0.5 * kWater},
      {"(H2O).5", 0.5 * kWater},
      {"Fe0.95O", 0.95 * 56 + 16},
      // With "(.)" present every dot is a decimal point.
      {"Fe.95O(.)H2O", 0.95 * 56 + 16 + kWater},
      // A dot right after a symbol separates.
      {"Fe.2H2O", 56 + 2 * kWater},
      {"H2.O", 2 + 16},
      {"H2.5O", 2 + 5 * 16},
      // Two dots in the first component: both are decimal points.
      {"H1.5O2.5", 1.5 + 2.5 * 16},
      {"Ca3(PO4)2", 3 * 40 + 2 * (31 + 4 * 16)},
      {"Ca(OH)2", 40 + 2 * 17},
      {"(NH4)2SO4 + 2H2O", 2 * 18 + 32 + 64 + 2 * kWater},
      {"K4(Fe(CN)6)", 4 * 39 + 56 + 6 * 26},
      // A count of 0 counts as 1.
      {"H0", 1},
      {"H0O", 17},
      {"MeOH", 32},
      {"", 0},
  };
  for (const auto& c : cases) {
    ExpectMass(Mass(c.formula), c.mass, c.formula);
    EXPECT_EQ(session().state.statement.Kind, EntryKind::Form) << c.formula;
  }
}

TEST_F(FormulaParserTest, TextsThatAreCalculationsKeepTheComponentsBefore) {
  const struct {
    const char* text;
    double mass;
  } cases[] = {
      {"H2O*2", 0},           {"2*3", 0},
      {"H2O-1", 0},           {"H2O+NaCl*2", kWater},
      {"H2O+NaCl-2", kWater}, {"H2O+NaCl/2", kWater},
      {"H2O+2=2", kWater},    {"H2O+6.02E23", kWater},
      {"H2O+E", kWater},      {"NaCl+M1", 58.5},
      {"NaCl+KCl+2M", 133},   {"(H2O)^2", 0},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Run(c.text);
    EXPECT_FALSE(outcome.failed) << c.text << ": " << outcome.message;
    ExpectMass(outcome.mass, c.mass, c.text);
    EXPECT_EQ(outcome.kind, EntryKind::Calc) << c.text;
  }
}

TEST_F(FormulaParserTest, ElementWithoutMassFailsOnlyWhenItsMassIsNeeded) {
  for (const char* formula : {"B", "BH3", "H2O+B2H6"}) {
    const Outcome outcome = Run(formula);
    EXPECT_TRUE(outcome.failed) << formula;
    EXPECT_EQ(outcome.message, "No mass for atomic number 5 found") << formula;
  }
  // Counting atoms needs no mass.
  parser().CountAtomsMode = true;
  EXPECT_EQ(Mass("B2H6"), 8);
  EXPECT_DOUBLE_EQ(parser().ElementPercent("B ", "B2H6"), 25);
  EXPECT_EQ(parser().FormulaElements(), "B H ");
}

TEST_F(FormulaParserTest, ElementPercentByMassAndByAtoms) {
  const struct {
    const char* symbol;
    const char* formula;
    double byMass;
    double byAtoms;
  } cases[] = {
      {"O ", "H2O", 100 * 16 / kWater, 100.0 / 3},
      {"H ", "H2O", 100 * 2 / kWater, 200.0 / 3},
      {"H ", "CuSO4.5H2O", 100 * 10 / (159.5 + 5 * kWater), 100.0 * 10 / 21},
      {"C ", "MeOH", 100 * 12 / 32.0, 100.0 / 6},
      // An element that is absent, or no element at all, has no part.
      {"Na", "H2O", 0, 0},
      {"Xx", "H2O", 0, 0},
  };
  for (const auto& c : cases) {
    for (const bool byAtoms : {false, true}) {
      parser().CountAtomsMode = byAtoms;
      session().state.statement.Kind = EntryKind::Form;
      ExpectMass(parser().ElementPercent(c.symbol, c.formula), byAtoms ? c.byAtoms : c.byMass,
                 std::string(c.symbol) + " in " + c.formula + (byAtoms ? " by atoms" : " by mass"));
    }
  }
}

TEST_F(FormulaParserTest, ElementPercentOfNothingFailsClearly) {
  session().state.statement.Kind = EntryKind::Form;
  try {
    parser().ElementPercent("O ", "");
    ADD_FAILURE() << "a whole of 0 must fail";
  } catch (const CalculationFailure& failure) {
    EXPECT_EQ(failure.Kind(), Fault::ZeroWhole);
  }
}

TEST_F(FormulaParserTest, FailedPercentLeavesTheMolarMassWhole) {
  session().state.statement.Kind = EntryKind::Form;
  EXPECT_THROW(parser().ElementPercent("H ", "H2Xy"), CalculationFailure);
  ExpectMass(Mass("H2O"), kWater, "H2O after a failed percentage");
}

TEST_F(FormulaParserTest, FormulaElementsInOrderOfFirstAppearance) {
  const struct {
    const char* formula;
    const char* elements;
  } cases[] = {
      {"NaCl+KCl", "NaClK "},      {"H2O2", "H O "},
      {"Ca3(PO4)2", "CaP O "},     {"CuSO4.5H2O", "CuS O H "},
      {"K4(Fe(CN)6)", "K FeC N "}, {"", ""},
  };
  for (const auto& c : cases) {
    Mass(c.formula);
    EXPECT_EQ(parser().FormulaElements(), c.elements) << c.formula;
  }
  session().state.statement.Kind = EntryKind::Form;
  parser().ElementPercent("Na", "NaOH");
  EXPECT_EQ(parser().FormulaElements(), "NaO H ") << "a percentage lists its formula's elements";
}

// The encoding holds 149 numbers and symbols per component and 50 levels; beyond them, and for
// any other hostile text, the reading must end in a failure or a result, never run off its data.
TEST_F(FormulaParserTest, CountIndexesPerComponent) {
  // A part ended by "+" holds 149; the last part gives one index to its own closing count.
  ExpectMass(Mass(std::string(149, 'H') + "+"), 149, "149 symbols and a plus");
  ExpectMass(Mass(std::string(148, 'H')), 148, "148 symbols");
  std::string pairs;
  for (int k = 0; k < 74; ++k)
    pairs += "H2";
  ExpectMass(Mass(pairs + "+" + pairs), 296, "two parts of 74 symbols and 74 numbers");
  for (const std::string& formula : {std::string(150, 'H'), std::string(150, 'H') + "+H2O",
                                     pairs + "H2", std::string(1000, 'H')}) {
    const Outcome outcome = Run(formula);
    EXPECT_TRUE(outcome.failed) << formula.size() << " characters";
    EXPECT_EQ(outcome.fault, Fault::TooManyCounts) << formula.size() << " characters";
  }
}

TEST_F(FormulaParserTest, ManyAtomsInOtherShapes) {
  std::string components;
  for (int k = 0; k < 1000; ++k)
    components += "H+";
  ExpectMass(Mass(components), 1000, "1,000 components");
  ExpectMass(Mass("H1000"), 1000, "H1000");
  ExpectMass(Mass("H99999999999"), 99999999999.0, "H99999999999");
  ExpectMass(Mass("99999999999H2O"), 99999999999.0 * kWater, "99999999999H2O");
  // A count beyond the range of a double overflows.
  for (const std::string& formula : {"H" + std::string(400, '9'), std::string(400, '9') + "H2O"}) {
    EXPECT_TRUE(Run(formula).failed) << formula.size() << " characters";
  }
}

TEST_F(FormulaParserTest, NestingDepth) {
  const auto nested = [](int levels) {
    return std::string(static_cast<std::size_t>(levels), '(') + "H" +
           std::string(static_cast<std::size_t>(levels), ')');
  };
  // The component and the element take a level each: 47 parentheses fit into 50.
  ExpectMass(Mass(nested(47)), 1, "47 levels");
  for (const std::string& formula : {nested(48), nested(200), std::string(200, '(') + "H"}) {
    const Outcome outcome = Run(formula);
    EXPECT_TRUE(outcome.failed) << formula.size() << " characters";
    EXPECT_EQ(outcome.fault, Fault::FormulaTooDeep) << formula.size() << " characters";
  }
}

TEST_F(FormulaParserTest, SelfReferringRadicalFails) {
  const Outcome outcome = Run("Qq");
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.fault, Fault::RadicalsDoNotEnd);
}

TEST_F(FormulaParserTest, BinaryBytes) {
  const struct {
    std::string text;
    EntryKind kind;
    double mass;
  } cases[] = {
      // Code 1 is the component separator that "(.)" becomes.
      {"\x01", EntryKind::Form, 0},
      {"\x01\x01\x01", EntryKind::Form, 0},
      {"H2O\x01NaCl", EntryKind::Form, kWater + 58.5},
      {"\x80", EntryKind::Calc, 0},
      {"\xff", EntryKind::Calc, 0},
      {"H2O\xff", EntryKind::Calc, 0},
      {"H2O+\x80", EntryKind::Calc, kWater},
      {"H2\0O"s, EntryKind::Calc, 0},
      {"\0"s, EntryKind::Calc, 0},
      // The bytes of the encoding's own markers are foreign text too.
      {"\x97H\x98\x99", EntryKind::Calc, 0},
      {"H\x99\x01", EntryKind::Calc, 0},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Run(c.text);
    EXPECT_FALSE(outcome.failed) << testing::PrintToString(c.text) << ": " << outcome.fault;
    EXPECT_EQ(outcome.kind, c.kind) << testing::PrintToString(c.text);
    ExpectMass(outcome.mass, c.mass, testing::PrintToString(c.text));
  }
}

TEST_F(FormulaParserTest, HostileTextEndsInAResultOrAFailure) {
  std::string everyByte;
  for (int code = 1; code < 256; ++code)
    everyByte += static_cast<char>(code);
  const std::string texts[] = {
      ")))H(((",
      "(((",
      ")))",
      "()",
      "(.)",
      "(.)(.)",
      ".",
      "..",
      "5.",
      ".5",
      "+",
      "++",
      "H(",
      ")H",
      "H)2(",
      "(.)5(.)",
      "2(.)",
      "H2O(.).",
      "0.0.0",
      "H..2",
      "(H2O)(.)5.5H2O",
      "Qq2",
      "Me(.)Me.Me",
      std::string(300, '.'),
      std::string(300, '+'),
      std::string(300, ')'),
      std::string(149, 'H') + "(",
      std::string(148, 'H') + "22",
      everyByte,
      "abcdefgh",
  };
  for (const std::string& text : texts) {
    // Anything other than a calculation failure (an out-of-range access, say) ends the test.
    const Outcome outcome = Run(text);
    if (!outcome.failed) {
      EXPECT_TRUE(std::isfinite(outcome.mass) && outcome.mass >= 0)
          << testing::PrintToString(text) << " gives " << outcome.mass;
    }
  }
}

TEST_F(FormulaParserTest, AComponentThatIsACalculationEndsTheReading) {
  const struct {
    const char* text;
    double mass;
  } cases[] = {
      // The lone E makes the second component a calculation; the third is never read.
      {"H2O+E+NaCl", kWater},
      {"H2O+NaCl+E+KCl+CO2", kWater + 58.5},
      // A character that cannot stand in a formula drops the rest.
      {"H2O+2*3+NaCl", kWater},
  };
  for (const auto& c : cases) {
    const MassResult result = parser().MolarMass(c.text);
    ExpectMass(result.mass, c.mass, c.text);
    EXPECT_FALSE(result.isFormula) << c.text;
  }
}

// A radical's formula may hold a "+" or "(.)": the component then ends inside it, and the rest of
// the formula follows what is left of the radical's text.
TEST(FormulaParserRadicals, ComponentsThatEndInsideARadical) {
  SessionFixture fixture(std::string(testing_support::kSmallAtomicWeights) +
                         "[Constants-Radicals]\n"
                         "Aq=H2O+H2O|two waters\n"
                         "Hz=H+NaCl(.)5H2O|a hydrogen, a salt and five waters\n");
  FormulaParser& parser = fixture.session->calculator.Formulas();
  const double water = 2 * 1.008 + 15.999;
  const double salt = 22.990 + 35.45;
  const double hz = 1.008 + salt + 5 * water;
  const struct {
    const char* formula;
    double mass;
  } cases[] = {
      {"Aq", 2 * water},
      {"Aq+Aq", 4 * water},
      // "(.)" is a separator once it stands in the rest, after the radical's "+".
      {"Hz", hz},
      {"Hz+NaCl+Aq", hz + salt + 2 * water},
      {"NaCl+Hz+NaCl", salt + hz + salt},
  };
  for (const auto& c : cases) {
    const MassResult result = parser.MolarMass(c.formula);
    EXPECT_NEAR(result.mass, c.mass, 1e-9) << c.formula;
    EXPECT_TRUE(result.isFormula) << c.formula;
  }
}

}  // namespace
}  // namespace torvane
