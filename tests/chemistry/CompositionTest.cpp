// The composition of formulas over the shipped database, against atoms counted by hand, and
// against what MW, WT% and MOL% give in the entry line.

#include "chemistry/Composition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chemistry/FormulaParser.h"
#include "engine/CalculationFailure.h"
#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::SessionFixture;
using testing_support::ShippedDatabaseText;

// One table row. The tests compare atoms with the reported elements by position, so its order
// matters as much as its counts, and symbols stand without a filling blank.
struct CountedFormula {
  const char* formula;
  // Counted by hand, in the order the elements first appear (radicals expanded in place).
  std::vector<std::pair<const char*, double>> atoms;
};

// Counts multiply through groups and components: CuSO4.5H2O has 4 + 5 = 9 O and 5 * 2 = 10 H.
// Where (.) stands in the text, other dots are decimal points, so Fe.95O(.)H2O has 0.95 Fe and 1 +
// 1 = 2 O. Radicals add to the atoms around them: Et is C2H5, so EtOH has 5 + 1 = 6 H.
const CountedFormula kCountedFormulas[] = {
    {"H2O", {{"H", 2}, {"O", 1}}},
    {"CO2", {{"C", 1}, {"O", 2}}},
    {"NaCl", {{"Na", 1}, {"Cl", 1}}},
    {"CaCO3", {{"Ca", 1}, {"C", 1}, {"O", 3}}},
    {"H2SO4", {{"H", 2}, {"S", 1}, {"O", 4}}},
    {"NH4Cl", {{"N", 1}, {"H", 4}, {"Cl", 1}}},
    {"KMnO4", {{"K", 1}, {"Mn", 1}, {"O", 4}}},
    {"K2Cr2O7", {{"K", 2}, {"Cr", 2}, {"O", 7}}},
    {"Pr2O3", {{"Pr", 2}, {"O", 3}}},
    {"C6 H12 O6", {{"C", 6}, {"H", 12}, {"O", 6}}},
    // Groups and nested groups.
    {"Mg(OH)2", {{"Mg", 1}, {"O", 2}, {"H", 2}}},
    {"(NH4)2SO4", {{"N", 2}, {"H", 8}, {"S", 1}, {"O", 4}}},
    {"Ca3(PO4)2", {{"Ca", 3}, {"P", 2}, {"O", 8}}},
    {"Al2(SO4)3", {{"Al", 2}, {"S", 3}, {"O", 12}}},
    {"K4(Fe(CN)6)", {{"K", 4}, {"Fe", 1}, {"C", 6}, {"N", 6}}},
    {"(Cu(NH3)4)SO4", {{"Cu", 1}, {"N", 4}, {"H", 12}, {"S", 1}, {"O", 4}}},
    {"Co(NH3)6Cl3", {{"Co", 1}, {"N", 6}, {"H", 18}, {"Cl", 3}}},
    {"Ca5(PO4)3(OH)", {{"Ca", 5}, {"P", 3}, {"O", 13}, {"H", 1}}},
    {"Mg3(Si4O10)(OH)2", {{"Mg", 3}, {"Si", 4}, {"O", 12}, {"H", 2}}},
    {"CH3(CH2)16COOH", {{"C", 18}, {"H", 36}, {"O", 2}}},
    // Hydrates, with "." and with "(.)"; sums and multiples.
    {"CuSO4.5H2O", {{"Cu", 1}, {"S", 1}, {"O", 9}, {"H", 10}}},
    {"MgSO4(.)7H2O", {{"Mg", 1}, {"S", 1}, {"O", 11}, {"H", 14}}},
    {"CaCl2.2H2O", {{"Ca", 1}, {"Cl", 2}, {"H", 4}, {"O", 2}}},
    {"Na2CO3.10H2O", {{"Na", 2}, {"C", 1}, {"O", 13}, {"H", 20}}},
    {"KAl(SO4)2.12H2O", {{"K", 1}, {"Al", 1}, {"S", 2}, {"O", 20}, {"H", 24}}},
    {"UO2(NO3)2.6H2O", {{"U", 1}, {"O", 14}, {"N", 2}, {"H", 12}}},
    {"2H2O", {{"H", 4}, {"O", 2}}},
    {"NaCl+KCl", {{"Na", 1}, {"Cl", 2}, {"K", 1}}},
    {"(NH4)2SO4 + 2H2O", {{"N", 2}, {"H", 12}, {"S", 1}, {"O", 6}}},
    // Decimal counts and multipliers.
    {"Fe0.95O", {{"Fe", 0.95}, {"O", 1}}},
    {"Ni0.5Zn0.5Fe2O4", {{"Ni", 0.5}, {"Zn", 0.5}, {"Fe", 2}, {"O", 4}}},
    {"Li0.5CoO2", {{"Li", 0.5}, {"Co", 1}, {"O", 2}}},
    {"Fe.95O(.)H2O", {{"Fe", 0.95}, {"O", 2}, {"H", 2}}},
    {"0.5H2O", {{"H", 1}, {"O", 0.5}}},
    // Shipped radicals.
    {"EtOAc", {{"C", 4}, {"H", 8}, {"O", 2}}},
    {"NaOAc", {{"Na", 1}, {"O", 2}, {"C", 2}, {"H", 3}}},
    {"EtOH", {{"C", 2}, {"H", 6}, {"O", 1}}},
    {"Et2O", {{"C", 4}, {"H", 10}, {"O", 1}}},
    {"PhCOOH", {{"C", 7}, {"H", 6}, {"O", 2}}},
    {"Ph3P", {{"C", 18}, {"H", 15}, {"P", 1}}},
    {"TsCl", {{"C", 7}, {"H", 7}, {"S", 1}, {"O", 2}, {"Cl", 1}}},
};

class CompositionTest : public testing::Test {
 protected:
  CompositionTest() : fixture(ShippedDatabaseText()) {}

  FormulaParser& Parser() { return fixture.session->calculator.Formulas(); }
  // The table's symbols are two characters wide, so H is looked up as H and a blank. A symbol the
  // table lacks gets number 0 and with it weight 0, not a failure.
  double Weight(const std::string& symbol) {
    std::string key = symbol;
    key.resize(2, ' ');
    const ElementTable& table = fixture.session->elements;
    return table.AtomicWeight(table.ElementNumber(key));
  }
  // The value of the newest memory with that formula text, after running line.
  double Calculated(const std::string& line, const std::string& formula) {
    fixture.Run(line);
    const Memories& memories = fixture.session->state.memories;
    // A memory is found by its text because its number is not known in advance: a run may reuse an
    // earlier memory or store several. Going from the newest down passes over older ones with
    // equal text.
    for (int n = memories.MemoryCount(); n >= 1; --n) {
      if (memories.Formula(n) == formula) return memories.Value(n);
    }
    ADD_FAILURE() << "no memory " << formula << " after " << line;
    return 0;
  }

  SessionFixture fixture;
};

TEST_F(CompositionTest, ElementsAtomsAndMassesMatchTheHandCounts) {
  // Keeps the loops from passing on a table that has lost many of its rows.
  ASSERT_GE(std::size(kCountedFormulas), 30u);
  for (const auto& row : kCountedFormulas) {
    const Composition composition = CompositionOf(Parser(), row.formula);
    EXPECT_TRUE(composition.isFormula) << row.formula;
    // Stops the test here on a mismatch, since the loop below indexes the reported elements by the
    // row's positions and would run past a shorter list.
    ASSERT_EQ(composition.elements.size(), row.atoms.size()) << row.formula;
    double mass = 0;
    double atoms = 0;
    for (const auto& [symbol, count] : row.atoms) {
      mass += count * Weight(symbol);
      atoms += count;
    }
    // The tolerance is relative, as adding the same products in another order can change the last
    // bits.
    EXPECT_NEAR(composition.molarMass, mass, 1e-12 * mass) << row.formula;
    EXPECT_NEAR(composition.atoms, atoms, 1e-12 * atoms) << row.formula;
    for (std::size_t i = 0; i < row.atoms.size(); ++i) {
      const auto& [symbol, count] = row.atoms[i];
      const ElementShare& share = composition.elements[i];
      const std::string where = std::string(row.formula) + " " + symbol;
      EXPECT_EQ(share.symbol, symbol) << where;
      EXPECT_NEAR(share.atoms, count, 1e-12 * count) << where;
      EXPECT_NEAR(share.mass, count * Weight(symbol), 1e-12 * mass) << where;
      EXPECT_NEAR(share.massPercent, 100 * count * Weight(symbol) / mass, 1e-10) << where;
      // For Mg(OH)2 the atoms are 1 + 2 + 2 = 5, so oxygen's share is 100 * 2 / 5 = 40.
      EXPECT_NEAR(share.atomPercent, 100 * count / atoms, 1e-10) << where;
    }
  }
}

// The same numbers, to the last bit, as the entry line's functions give.
TEST_F(CompositionTest, AgreesWithMwWtAndMolInTheEntryLine) {
  for (const auto& row : kCountedFormulas) {
    const std::string formula = row.formula;
    const Composition composition = CompositionOf(Parser(), formula);
    const std::string argument = [&] {
      std::string text;
      for (char c : formula) {
        if (c != ' ') text += c;  // the entry line loses its blanks before the functions run
      }
      return text;
    }();
    // EXPECT_EQ on doubles asks for identical values, so even a changed order of additions in one
    // route can break this. The line is run with its blanks and looked up without them: C6 H12 O6
    // is stored as MW(C6H12O6).
    EXPECT_EQ(Calculated("MW(" + formula + ")", "MW(" + argument + ")"), composition.molarMass)
        << formula;
    for (const ElementShare& share : composition.elements) {
      const std::string request = share.symbol + "," + argument;
      // Stored texts carry the lower-case prefix, so WT% is asked for and wt% is looked up.
      EXPECT_EQ(Calculated("WT%(" + request + ")", "wt%(" + request + ")"), share.massPercent)
          << request;
      EXPECT_EQ(Calculated("MOL%(" + request + ")", "mol%(" + request + ")"), share.atomPercent)
          << request;
    }
  }
}

TEST_F(CompositionTest, TheExpandRadicalOptionDecidesWhatAcIs) {
  fixture.session->options.ExpandRadicals = false;
  const Composition actinium = CompositionOf(Parser(), "AcOH");
  ASSERT_EQ(actinium.elements.size(), 3u);
  EXPECT_EQ(actinium.elements[0].symbol, "Ac");
  EXPECT_EQ(actinium.elements[0].atoms, 1);
  fixture.session->options.ExpandRadicals = true;
  const Composition acetic = CompositionOf(Parser(), "AcOH");
  // Both readings give three elements, Ac O H and C H O, so the number of elements cannot tell
  // them apart; the first symbol and its count do. Acetyl supplies both carbons.
  ASSERT_EQ(acetic.elements.size(), 3u);
  EXPECT_EQ(acetic.elements[0].symbol, "C");
  EXPECT_EQ(acetic.elements[0].atoms, 2);
}

TEST_F(CompositionTest, TextsThatAreNoFormulaGiveAnEmptyComposition) {
  for (const char* text : {"H2O*2", "2E3", "M", "H2O+x-1"}) {
    // MolarMass keeps the components read before a calculation, such as the water in H2O+NaCl*2. A
    // composition does not: once the text is a calculation, no element, mass or atom is reported.
    const Composition composition = CompositionOf(Parser(), text);
    EXPECT_FALSE(composition.isFormula) << text;
    EXPECT_TRUE(composition.elements.empty()) << text;
    EXPECT_EQ(composition.molarMass, 0) << text;
    EXPECT_EQ(composition.atoms, 0) << text;
  }
  const Composition empty = CompositionOf(Parser(), "");
  EXPECT_TRUE(empty.isFormula);
  EXPECT_TRUE(empty.elements.empty());
}

TEST_F(CompositionTest, FailuresAreThoseOfTheMolarMassAndTheCountingModeIsKept) {
  // 0H2O is made of known symbols but holds 0 atoms, so its percentages would have 0 as their
  // whole; the other two fail at a symbol.
  const struct {
    const char* formula;
    Fault fault;
  } cases[] = {
      {"Xy2O", Fault::AtomicNumberNotFound},
      {"h2o", Fault::CapitalizationRequired},
      {"0H2O", Fault::ZeroWhole},  // as WT%(0H2O) fails
  };
  for (bool countAtoms : {false, true}) {
    for (const auto& c : cases) {
      Parser().CountAtomsMode = countAtoms;
      try {
        CompositionOf(Parser(), c.formula);
        ADD_FAILURE() << c.formula << " did not fail";
      } catch (const CalculationFailure& failure) {
        EXPECT_EQ(failure.Kind(), c.fault) << c.formula;
      }
      // The mode must be unchanged even though an exception left CompositionOf early. If counting
      // stayed on, later molar masses would be atom counts, 3 for H2O instead of 18.015.
      EXPECT_EQ(Parser().CountAtomsMode, countAtoms) << c.formula;
    }
    const Composition water = CompositionOf(Parser(), "H2O");
    EXPECT_EQ(Parser().CountAtomsMode, countAtoms);
    EXPECT_NEAR(water.molarMass, 18.015, 1e-9) << "a mass, whatever the mode was";
  }
}

}  // namespace
}  // namespace torvane
