// Reactions balanced over the shipped database: against their known balances, and every balance
// checked by counting the atoms of both sides; the reactions that cannot be balanced, with the
// reason the student is told.

#include "chemistry/ReactionBalancer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chemistry/FormulaParser.h"
#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::SessionFixture;
using testing_support::ShippedDatabaseText;

// One reaction with its expected result held twice, as numbers and as text, so that a wrong
// balance can be told from a right balance written out wrongly.
struct KnownBalance {
  const char* reaction;
  // One entry per species, reactants first and then products, with the coefficients of 1 included
  // although the balanced text leaves them out.
  std::vector<std::int64_t> coefficients;  // the textbook's, in the order written
  // The text is normalised: single blanks around the signs, subscript digits as plain ones, square
  // brackets as round ones. The arrow keeps the form in which it was typed.
  const char* balanced;                    // as the balancer writes it
};

// Each row must have a single balance up to a common factor, and its coefficients must be the
// smallest whole ones. In the Fe0.95O row, 80 O and 17 O2 give 114 O, the same as in 38 Fe2O3;
// with 40 Fe0.95O the oxygen would need 8.5 O2, so 80 is the least.
const KnownBalance kKnownBalances[] = {
    // Combustion of alkanes (and of glucose and ethanol, the last through the Et radical).
    {"CH4 + O2 = CO2 + H2O", {1, 2, 1, 2}, "CH4 + 2 O2 = CO2 + 2 H2O"},
    {"C2H6 + O2 = CO2 + H2O", {2, 7, 4, 6}, "2 C2H6 + 7 O2 = 4 CO2 + 6 H2O"},
    {"C3H8 + O2 -> CO2 + H2O", {1, 5, 3, 4}, "C3H8 + 5 O2 -> 3 CO2 + 4 H2O"},
    {"C4H10 + O2 = CO2 + H2O", {2, 13, 8, 10}, "2 C4H10 + 13 O2 = 8 CO2 + 10 H2O"},
    {"C8H18 + O2 = CO2 + H2O", {2, 25, 16, 18}, "2 C8H18 + 25 O2 = 16 CO2 + 18 H2O"},
    {"C6H12O6 + O2 = CO2 + H2O", {1, 6, 6, 6}, "C6H12O6 + 6 O2 = 6 CO2 + 6 H2O"},
    {"EtOH + O2 = CO2 + H2O", {1, 3, 2, 3}, "EtOH + 3 O2 = 2 CO2 + 3 H2O"},
    // Synthesis, decomposition, displacement, neutralisation.
    {"Fe + O2 = Fe2O3", {4, 3, 2}, "4 Fe + 3 O2 = 2 Fe2O3"},
    {"N2 + H2 => NH3", {1, 3, 2}, "N2 + 3 H2 => 2 NH3"},
    {"P4 + O2 = P4O10", {1, 5, 1}, "P4 + 5 O2 = P4O10"},
    {"KClO3 = KCl + O2", {2, 2, 3}, "2 KClO3 = 2 KCl + 3 O2"},
    {"NH4NO3 = N2O + H2O", {1, 1, 2}, "NH4NO3 = N2O + 2 H2O"},
    {"Al + HCl = AlCl3 + H2", {2, 6, 2, 3}, "2 Al + 6 HCl = 2 AlCl3 + 3 H2"},
    {"Ca(OH)2 + H3PO4 = Ca3(PO4)2 + H2O", {3, 2, 1, 6}, "3 Ca(OH)2 + 2 H3PO4 = Ca3(PO4)2 + 6 H2O"},
    {"CO2 + H2O \u2192 C6H12O6 + O2", {6, 6, 1, 6}, "6 CO2 + 6 H2O \u2192 C6H12O6 + 6 O2"},
    {"Fe2O3 + CO = Fe + CO2", {1, 3, 2, 3}, "Fe2O3 + 3 CO = 2 Fe + 3 CO2"},
    {"FeS2 + O2 = Fe2O3 + SO2", {4, 11, 2, 8}, "4 FeS2 + 11 O2 = 2 Fe2O3 + 8 SO2"},
    {"Ca3(PO4)2 + SiO2 + C = CaSiO3 + P4 + CO",
     {2, 6, 10, 6, 1, 10},
     "2 Ca3(PO4)2 + 6 SiO2 + 10 C = 6 CaSiO3 + P4 + 10 CO"},
    {"CuSO4 + NH3 = [Cu(NH3)4]SO4", {1, 4, 1}, "CuSO4 + 4 NH3 = (Cu(NH3)4)SO4"},
    // Redox, the spectator ions written as neutral salts.
    {"Cu + HNO3 = Cu(NO3)2 + NO + H2O",
     {3, 8, 3, 2, 4},
     "3 Cu + 8 HNO3 = 3 Cu(NO3)2 + 2 NO + 4 H2O"},
    {"KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O",
     {2, 16, 2, 2, 5, 8},
     "2 KMnO4 + 16 HCl = 2 KCl + 2 MnCl2 + 5 Cl2 + 8 H2O"},
    {"K2Cr2O7 + FeSO4 + H2SO4 = Cr2(SO4)3 + Fe2(SO4)3 + K2SO4 + H2O",
     {1, 6, 7, 1, 3, 1, 7},
     "K2Cr2O7 + 6 FeSO4 + 7 H2SO4 = Cr2(SO4)3 + 3 Fe2(SO4)3 + K2SO4 + 7 H2O"},
    {"KMnO4 + FeSO4 + H2SO4 = K2SO4 + MnSO4 + Fe2(SO4)3 + H2O",
     {2, 10, 8, 1, 2, 5, 8},
     "2 KMnO4 + 10 FeSO4 + 8 H2SO4 = K2SO4 + 2 MnSO4 + 5 Fe2(SO4)3 + 8 H2O"},
    {"K2Cr2O7 + HCl = KCl + CrCl3 + Cl2 + H2O",
     {1, 14, 2, 2, 3, 7},
     "K2Cr2O7 + 14 HCl = 2 KCl + 2 CrCl3 + 3 Cl2 + 7 H2O"},
    {"KMnO4 + Na2C2O4 + H2SO4 = K2SO4 + MnSO4 + Na2SO4 + CO2 + H2O",
     {2, 5, 8, 1, 2, 5, 10, 8},
     "2 KMnO4 + 5 Na2C2O4 + 8 H2SO4 = K2SO4 + 2 MnSO4 + 5 Na2SO4 + 10 CO2 + 8 H2O"},
    {"KMnO4 + KI + H2SO4 = K2SO4 + MnSO4 + I2 + H2O",
     {2, 10, 8, 6, 2, 5, 8},
     "2 KMnO4 + 10 KI + 8 H2SO4 = 6 K2SO4 + 2 MnSO4 + 5 I2 + 8 H2O"},
    // Hydrates, with "." and "(.)", a half hydrate among them.
    {"CuSO4.5H2O = CuSO4 + H2O", {1, 1, 5}, "CuSO4.5H2O = CuSO4 + 5 H2O"},
    {"Na2CO3.10H2O = Na2CO3 + H2O", {1, 1, 10}, "Na2CO3.10H2O = Na2CO3 + 10 H2O"},
    {"CuSO4.5H2O + NaOH = Cu(OH)2 + Na2SO4 + H2O",
     {1, 2, 1, 1, 5},
     "CuSO4.5H2O + 2 NaOH = Cu(OH)2 + Na2SO4 + 5 H2O"},
    {"CaSO4.2H2O = CaSO4(.)0.5H2O + H2O", {2, 2, 3}, "2 CaSO4.2H2O = 2 CaSO4(.)0.5H2O + 3 H2O"},
    {"MgSO4(.)7H2O = MgSO4 + H2O", {1, 1, 7}, "MgSO4(.)7H2O = MgSO4 + 7 H2O"},
    // A decimal count: 80 Fe0.95O hold 76 Fe.
    {"Fe0.95O + O2 = Fe2O3", {80, 17, 38}, "80 Fe0.95O + 17 O2 = 38 Fe2O3"},
    // Written as a student types it: no blanks, subscripts pasted from a document.
    {"Zn+HCl=ZnCl2+H2", {1, 2, 1, 1}, "Zn + 2 HCl = ZnCl2 + H2"},
    {"H\u2082 + O\u2082 = H\u2082O", {2, 1, 2}, "2 H2 + O2 = 2 H2O"},
};

// Holds a session over the shipped database and the checks shared by the tests. Since radicals and
// weights come from that database, a row such as EtOH depends on its Et entry.
class ReactionBalancerTest : public testing::Test {
 protected:
  ReactionBalancerTest() : fixture(ShippedDatabaseText()) {}

  // The session's own parser, so the balancer, the atom count and the MW() entry lines all read
  // formulas over the same database.
  FormulaParser& Parser() { return fixture.session->calculator.Formulas(); }

  ReactionBalance Balance(const std::string& text) { return BalanceReaction(Parser(), text); }

  // For every element, the atoms of the reactants less those of the products, each species read
  // afresh by the formula reader and multiplied by its coefficient.
  std::map<std::string, double> AtomsLeftOver(const ReactionBalance& balance) {
    // An element gets its entry, starting at 0, when it is first met on either side. For 2 H2 + O2
    // = 2 H2O, H goes to 4 and back to 0, O to 2 and back to 0. An element found on one side only
    // keeps a remainder.
    std::map<std::string, double> difference;
    for (const BalancedSpecies& species : balance.species) {
      const Composition composition = CompositionOf(Parser(), species.formula);
      for (const ElementShare& share : composition.elements) {
        // Worked out in double because share.atoms may be a decimal, as in the 0.5 H2O of a half
        // hydrate.
        const double atoms = static_cast<double>(species.coefficient) * share.atoms;
        difference[share.symbol] += species.product ? -atoms : atoms;
      }
    }
    return difference;
  }

  // Judges a balance without knowing the expected one, so it also serves reactions where several
  // answers are right. The ASSERT leaves only this helper; the calling test goes on with its own
  // checks.
  void ExpectBothSidesEqual(const ReactionBalance& balance, const std::string& what) {
    ASSERT_TRUE(balance.Balanced()) << what << ": " << balance.problem;
    const std::map<std::string, double> leftOver = AtomsLeftOver(balance);
    // With no species there would be no elements, and the loop below would pass without having
    // compared anything.
    EXPECT_FALSE(leftOver.empty()) << what;
    for (const auto& [element, atoms] : leftOver) {
      // A small tolerance is needed for decimal counts: 80 * 0.95 need not be exactly 76 in
      // binary.
      EXPECT_NEAR(atoms, 0, 1e-9) << what << ": " << element;
    }
    for (const BalancedSpecies& species : balance.species) {
      // Equal atoms are not enough. All coefficients at 0 would pass the count too, and a negative
      // one would mean that the species belongs on the other side.
      EXPECT_GT(species.coefficient, 0) << what << ": " << species.formula;
    }
  }

  SessionFixture fixture;
};

TEST_F(ReactionBalancerTest, KnownReactionsGetTheirTextbookBalance) {
  ASSERT_GE(std::size(kKnownBalances), 30u);
  for (const KnownBalance& known : kKnownBalances) {
    const ReactionBalance balance = Balance(known.reaction);
    ExpectBothSidesEqual(balance, known.reaction);
    std::vector<std::int64_t> coefficients;
    for (const BalancedSpecies& species : balance.species)
      coefficients.push_back(species.coefficient);
    // Compared exactly, so a correct multiple such as 4, 2, 4 in place of 2, 1, 2 fails here
    // although the atom count above accepts it.
    EXPECT_EQ(coefficients, known.coefficients) << known.reaction;
    EXPECT_EQ(balance.Text(), known.balanced) << known.reaction;
    // One independent balance means that every other one is a multiple of it, which is what makes
    // a fixed list of coefficients a fair expectation.
    EXPECT_EQ(balance.independentBalances, 1u) << known.reaction;
    // The message is evaluated only when the expectation fails, that is when there is a first
    // note, so front() is not called on an empty list.
    EXPECT_TRUE(balance.notes.empty()) << known.reaction << ": " << balance.notes.front();
  }
}

// Each species' molar mass is MW() of it in the entry line, to the last bit.
TEST_F(ReactionBalancerTest, EverySpeciesHasTheMolarMassOfMw) {
  for (const KnownBalance& known : kKnownBalances) {
    const ReactionBalance balance = Balance(known.reaction);
    for (const BalancedSpecies& species : balance.species) {
      const std::string line = "MW(" + species.formula + ")";
      // Sends the species through the whole entry line, where a user would type it, and picks the
      // result up from the memories.
      fixture.Run(line);
      const Memories& memories = fixture.session->state.memories;
      // Makes sure that the last memory really is this line. Had the line not been stored, the
      // value compared next would belong to an earlier species.
      ASSERT_EQ(memories.Formula(memories.MemoryCount()), line) << known.reaction;
      EXPECT_EQ(memories.Value(memories.MemoryCount()), species.composition.molarMass) << line;
    }
  }
}

// The number of independent balances is the number of species less the number of independent atom
// equations. H2 + O2 = H2O + H2O2 has 4 species and equations for H and O, which leaves 2; the row
// with MnO2 has 5 species and 3 elements, again 2.
TEST_F(ReactionBalancerTest, ReactionsWithSeveralIndependentBalancesGiveOneAndSaySo) {
  const struct {
    const char* reaction;
    std::size_t independent;
    const char* note;
    // Left empty where the student wrote no coefficients: any valid balance may then come out, and
    // a fixed text would tie the test to one choice. Coefficients that already balance decide the
    // choice, so 6, 4, 4, 2 must come back halved as 3, 2, 2, 1.
    const char* balanced;  // "" where only the atom count is checked
  } cases[] = {
      {"H2 + O2 = H2O + H2O2", 2, "This reaction has 2 independent balances; this is one of them.",
       ""},
      {"KMnO4 + H2O2 + H2SO4 = K2SO4 + MnSO4 + O2 + H2O", 2,
       "This reaction has 2 independent balances; this is one of them.", ""},
      // The one the student wrote is kept, reduced to its smallest multiple.
      {"2 KMnO4 + 5 H2O2 + 3 H2SO4 = K2SO4 + 2 MnSO4 + 5 O2 + 8 H2O", 2,
       "This reaction has 2 independent balances; this is the one written.",
       "2 KMnO4 + 5 H2O2 + 3 H2SO4 = K2SO4 + 2 MnSO4 + 5 O2 + 8 H2O"},
      {"6 H2 + 4 O2 = 4 H2O + 2 H2O2", 2,
       "This reaction has 2 independent balances; this is the one written.",
       "3 H2 + 2 O2 = 2 H2O + H2O2"},
      // A catalyst on both sides may take part in any amount.
      {"H2O2 + MnO2 = H2O + O2 + MnO2", 2,
       "This reaction has 2 independent balances; this is one of them.", ""},
  };
  for (const auto& c : cases) {
    const ReactionBalance balance = Balance(c.reaction);
    ExpectBothSidesEqual(balance, c.reaction);
    EXPECT_EQ(balance.independentBalances, c.independent) << c.reaction;
    // ElementsAre with one argument demands exactly one note, so an additional remark fails as
    // well.
    EXPECT_THAT(balance.notes, testing::ElementsAre(c.note)) << c.reaction;
    if (*c.balanced != '\0') {
      EXPECT_EQ(balance.Text(), c.balanced);
    }
  }
}

// Covers the three outcomes for coefficients that are typed in: already the smallest, a multiple
// of the smallest, or wrong. In each case the answer is the smallest balance, and the note alone
// tells them apart.
TEST_F(ReactionBalancerTest, CoefficientsWrittenAreCheckedAndReplacedWhenWrong) {
  const struct {
    const char* reaction;
    // The hydrate row hinges on this text. With the 2 applied to the whole, the left side has 20
    // H, as do 10 H2O, and 2, 2, 10 reduces to 1, 1, 5. Applied to CuSO4 alone it would leave 10
    // H, and the note would have to say that the coefficients do not balance.
    const char* note;
    const char* balanced;
  } cases[] = {
      {"2 H2 + O2 = 2 H2O", "Balanced as written.", "2 H2 + O2 = 2 H2O"},
      {"2H2 + 1O2 = 2H2O", "Balanced as written.", "2 H2 + O2 = 2 H2O"},
      {"4 H2 + 2 O2 = 4 H2O", "The coefficients written balance it too; these are the smallest.",
       "2 H2 + O2 = 2 H2O"},
      {"H2 + O2 = 2 H2O", "The coefficients written do not balance it; these do.",
       "2 H2 + O2 = 2 H2O"},
      // The number scales the whole hydrate, not only its first part as in MW(2CuSO4.5H2O).
      {"2CuSO4.5H2O = 2CuSO4 + 10H2O",
       "The coefficients written balance it too; these are the "
       "smallest.",
       "CuSO4.5H2O = CuSO4 + 5 H2O"},
  };
  for (const auto& c : cases) {
    const ReactionBalance balance = Balance(c.reaction);
    ExpectBothSidesEqual(balance, c.reaction);
    EXPECT_THAT(balance.notes, testing::ElementsAre(c.note)) << c.reaction;
    EXPECT_EQ(balance.Text(), c.balanced) << c.reaction;
  }
}

// The first group is decided by the atom equations. CO2 = CO needs equal amounts for C but twice
// as many CO for O, so only zeros fit. H2O2 + O2 = H2O is solved with a negative amount of O2,
// hence the advice to move it.
TEST_F(ReactionBalancerTest, WhatCannotBeBalancedIsSaidPlainly) {
  const struct {
    const char* reaction;
    // Compared word for word, so any change to a message of the balancer, or to one it passes on
    // from the formula reader, has to be made here too.
    const char* problem;
  } cases[] = {
      // No balance at all, or none with every species where it was written.
      {"CO2 = CO",
       "This reaction cannot be balanced: no whole numbers give both sides the same "
       "atoms."},
      {"H2 + O2 = H2O2 + N2", "N appears on one side only."},
      {"C + O2 = H2O", "C and H appear on one side only."},
      {"H2O = H2O + O2", "This reaction balances only without O2."},
      {"H2O = H2O + O2 + O3",
       "This reaction has 2 independent balances, but none in which every species takes part."},
      {"H2O2 + O2 = H2O", "This reaction balances only with O2 on the other side."},
      // The text is no reaction.
      {"", "Type a reaction, such as Fe + O2 = Fe2O3."},
      {"Fe + O2", "A reaction needs = or -> between its reactants and its products."},
      {"A = B = C", "A reaction has one = or -> between its two sides; this one has 2."},
      {"= H2O", "The reactants are missing."},
      {"H2 + O2 -> ", "The products are missing."},
      {"Na+ + Cl- = NaCl",
       "A species is missing next to a +. Ions are written as their neutral "
       "salts (NaCl, not Na+ and Cl-)."},
      {"H2 + 0.5 O2 = H2O", "Coefficients are whole numbers: 0.5 O2."},
      {"0 H2 + O2 = H2O", "A coefficient of 0 leaves the species out: 0 H2."},
      // A species the formula reader refuses, with the reader's own message.
      {"Fe + Xy = FeXy", "Atomic number for Xy not found."},
      {"co + O2 = CO2",
       "To avoid any ambiguity, correct capitalization for elements is "
       "required."},
      {"Cl- + Na = NaCl", "Cl- is not a chemical formula."},
      {"2 = H2", "2 is not a chemical formula."},
      {"Fe0.3333333O = FeO",
       "The counts of Fe0.3333333O are not decimals of at most 6 places: no whole-number balance "
       "can hold it."},
      // Numbers beyond what can be balanced exactly.
      {"H99999999999973 + O99999999999971 = H99999999999959O99999999999929",
       "The numbers of this reaction grow too large to balance it exactly."},
      {"H99999999999973 + O99999999999971 + N99999999999959 = "
       "H99999999999947O99999999999931N99999999999929",
       "The numbers of this reaction grow too large to balance it exactly."},
  };
  for (const auto& c : cases) {
    const ReactionBalance balance = Balance(c.reaction);
    EXPECT_EQ(balance.problem, c.problem) << c.reaction;
    // A refused reaction must leave nothing half done: no text, no species and no notes beside the
    // problem, so that a caller cannot show part of a balance together with the reason it failed.
    // The overflow rows come here too; the first needs a product coefficient near 1e28, far beyond
    // the 9.2e18 of a std::int64_t.
    EXPECT_EQ(balance.Text(), "") << c.reaction;
    EXPECT_TRUE(balance.species.empty()) << c.reaction;
    EXPECT_TRUE(balance.notes.empty()) << c.reaction;
  }
}

TEST_F(ReactionBalancerTest, TwentySpeciesAreBalancedAndTwentyOneRefused) {
  // Twenty alkanes burnt together: one balance would need many, so only the count is checked.
  std::string reaction;
  // Builds CH4, C2H6 and so on up to C17H36 by the rule CnH2n+2. The 17 alkanes with O2, CO2 and
  // H2O make exactly 20 species.
  for (int n = 1; n <= 17; ++n)
    reaction += (n > 1 ? " + C" : "C") + std::to_string(n) + "H" + std::to_string(2 * n + 2);
  reaction += " + O2 = CO2 + H2O";
  const ReactionBalance twenty = Balance(reaction);
  // An ASSERT, because a refused reaction has no species and the checks after it would only add
  // noise; the reason for the refusal is printed instead.
  ASSERT_EQ(twenty.species.size(), 20u) << twenty.problem;
  ExpectBothSidesEqual(twenty, "twenty species");
  // 20 species less the three equations for C, H and O leave 17.
  EXPECT_EQ(twenty.independentBalances, 17u);

  // CH4 is already in the list, yet the count rises to 21: the limit applies to species as
  // written, with repeats included.
  const ReactionBalance more = Balance("CH4 + " + reaction);
  EXPECT_EQ(more.problem, "At most 20 species can be balanced; this reaction has 21.");
}

}  // namespace
}  // namespace torvane
