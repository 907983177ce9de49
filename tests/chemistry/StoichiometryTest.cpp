// The amounts of balanced reactions: amounts as students write them, three worked examples of
// the general-chemistry course (mass to mass, the limiting reactant, back from a product), and
// the expressions behind each result, calculated again in the entry line.

#include "chemistry/Stoichiometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chemistry/FormulaParser.h"
#include "chemistry/ReactionBalancer.h"
#include "chemistry/ReactionProblem.h"
#include "chemistry/ReactionTable.h"
#include "chemistry/ReactionWorksheet.h"
#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::SessionFixture;
using testing_support::ShippedDatabaseText;

// The shipped atomic weights, as a student would look them up.
constexpr double kFe = 55.845, kO = 15.999, kAl = 26.982, kC = 12.011, kH = 1.008;

// The prefix goes into the value, so only grams and moles come out: 250 mg is 0.25 in Grams and 5
// mmol is 0.005 in Moles. A number without a unit is grams, the blank before the unit may be
// missing, and capitals make no difference. In "3.2e1mg" the exponent belongs to the number, which
// gives 32 mg or 0.032 g.
TEST(ReadAmount, ReadsGramsAndMolesWithTheirPrefixes) {
  const struct {
    const char* text;
    double value;
    AmountUnit unit;
  } cases[] = {
      {"10", 10, AmountUnit::Grams},         {"10 g", 10, AmountUnit::Grams},
      {"10g", 10, AmountUnit::Grams},        {"250 mg", 0.25, AmountUnit::Grams},
      {"1.5 kg", 1500, AmountUnit::Grams},   {"0.25 mol", 0.25, AmountUnit::Moles},
      {"5 mmol", 0.005, AmountUnit::Moles},  {"1.5E-3 mol", 1.5e-3, AmountUnit::Moles},
      {" 2 MOL ", 2, AmountUnit::Moles},     {"0", 0, AmountUnit::Grams},
      {"3.2e1mg", 0.032, AmountUnit::Grams},
  };
  for (const auto& c : cases) {
    const std::optional<Amount> amount = ReadAmount(c.text);
    ASSERT_TRUE(amount) << c.text;
    // Compared exactly, so scaling by a prefix has to end on the same double as the literal.
    EXPECT_EQ(amount->value, c.value) << c.text;
    EXPECT_EQ(amount->unit, c.unit) << c.text;
  }
  // Blanks alone are no error but an empty optional; Given relies on this for the species left
  // without an amount.
  EXPECT_FALSE(ReadAmount("   "));
  // The text is written from the converted value, so the prefix that was typed is gone.
  EXPECT_EQ(AmountText(*ReadAmount("250mg")), "0.25 g");
  EXPECT_EQ(AmountText(*ReadAmount("2 mmol")), "0.002 mol");
}

// Refusal comes as a thrown ReactionProblem whose message quotes the typed text. 1E999 is well
// formed but too large for a double, and it gets the same message as text that is no number; a
// negative amount has a message of its own.
TEST(ReadAmount, RefusesWhatIsNoAmount) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"ten g", "An amount is a number with g, mg, kg, mol or mmol: ten g is none."},
      {"g", "An amount is a number with g, mg, kg, mol or mmol: g is none."},
      {"10 L", "An amount is a number with g, mg, kg, mol or mmol: 10 L is none."},
      {"1E999 g", "An amount is a number with g, mg, kg, mol or mmol: 1E999 g is none."},
      {"-5 g", "An amount cannot be negative: -5 g."},
  };
  for (const auto& c : cases) {
    try {
      ReadAmount(c.text);
      // Reached only when nothing was thrown; without it a text accepted by mistake would pass
      // unnoticed.
      ADD_FAILURE() << c.text << " was read";
    } catch (const ReactionProblem& problem) {
      EXPECT_STREQ(problem.what(), c.problem);
    }
  }
}

// The tests go the way of the program: Balance gives the balanced reaction, Given turns texts into
// amounts, WorkOutAmounts combines the two, and TableOf makes the rows to show. Calculated goes
// the other way and has the session work out an expression, to compare with the number found
// directly.
class StoichiometryTest : public testing::Test {
 protected:
  StoichiometryTest() : fixture(ShippedDatabaseText()) {}

  ReactionBalance Balance(const std::string& text) {
    ReactionBalance balance = BalanceReaction(fixture.session->calculator.Formulas(), text);
    // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns a
    // value; a failed balance is therefore still handed to the test.
    EXPECT_TRUE(balance.Balanced()) << text << ": " << balance.problem;
    return balance;
  }

  // The amounts given as texts, "" for none.
  static std::vector<std::optional<Amount>> Given(const std::vector<std::string>& texts) {
    // One entry per species in the order of the equation, reactants before products, so the
    // position alone ties an amount to its species.
    std::vector<std::optional<Amount>> given;
    for (const std::string& text : texts)
      given.push_back(ReadAmount(text));
    return given;
  }

  // What the entry line calculates for an expression (the label after "|" is not calculated).
  double Calculated(const std::string& expression) {
    const RunResult outcome = fixture.Run(expression);
    EXPECT_FALSE(outcome.failure) << expression;
    const Memories& memories = fixture.session->state.memories;
    // Makes sure that the newest memory came from this expression; otherwise the value of an
    // earlier run could be compared.
    EXPECT_EQ(memories.Formula(memories.MemoryCount()), expression);
    return memories.Value(memories.MemoryCount());
  }

  SessionFixture fixture;
};

// How many grams of oxygen does 10 g of iron take, and how much rust does it give?
TEST_F(StoichiometryTest, MassToMassFromTenGramsOfIron) {
  const ReactionBalance balance = Balance("Fe + O2 = Fe2O3");
  const Stoichiometry amounts = WorkOutAmounts(balance, Given({"10 g", "", ""}));
  ASSERT_EQ(amounts.problem, "");
  // The index of the species from whose amount the others are worked out, here iron.
  EXPECT_EQ(amounts.basis, 0);
  EXPECT_TRUE(amounts.limiting.empty()) << "one reactant given limits nothing";
  const double ironMoles = 10 / kFe;
  const struct {
    double moles, grams;
  } expected[] = {
      {ironMoles, 10},
      {ironMoles * 3 / 4, ironMoles * 3 / 4 * 2 * kO},
      {ironMoles * 2 / 4, ironMoles * 2 / 4 * (2 * kFe + 3 * kO)},
  };
  for (std::size_t j = 0; j < 3; ++j) {
    // Fatal, because moles and grams mean something only for a species that is known.
    ASSERT_TRUE(amounts.species[j].known) << j;
    EXPECT_NEAR(amounts.species[j].moles, expected[j].moles, 1e-12) << j;
    EXPECT_NEAR(amounts.species[j].grams, expected[j].grams, 1e-10) << j;
    // Something can be left over only where another reactant runs out first, so a single given
    // reactant leaves the optional empty.
    EXPECT_FALSE(amounts.species[j].leftOverGrams) << j;
  }
  const ReactionTable table = TableOf(balance, amounts, {"10 g", "", ""}, true);
  // Empty cells keep their tabs, so the columns still line up when the text is pasted into a
  // spreadsheet.
  EXPECT_EQ(TabSeparatedText(balance, table),
            "4 Fe + 3 O2 = 2 Fe2O3\n"
            "Species\tSide\tCoefficient\tMolar mass (g/mol)\tAmount\tMoles (mol)\tMass (g)\t"
            "Left over (g)\n"
            "Fe\treactant\t4\t55.845\t10 g\t0.179067\t10\t\n"
            "O2\treactant\t3\t31.998\t\t0.1343\t4.29734\t\n"
            "Fe2O3\tproduct\t2\t159.687\t\t0.0895335\t14.2973\t\n");
}

// The thermite reaction with 100 g of iron(III) oxide and 30 g of aluminium: aluminium limits.
TEST_F(StoichiometryTest, TheLimitingReactantOfTheThermiteReaction) {
  const ReactionBalance balance = Balance("Fe2O3 + Al = Al2O3 + Fe");
  ASSERT_EQ(balance.Text(), "Fe2O3 + 2 Al = Al2O3 + 2 Fe");
  const Stoichiometry amounts = WorkOutAmounts(balance, Given({"100 g", "30", "", ""}));
  ASSERT_EQ(amounts.problem, "");
  // The smallest amount per coefficient limits: 100 / 159.687 / 1 = 0.626 for the oxide against 30
  // / 26.982 / 2 = 0.556 for aluminium.
  EXPECT_EQ(amounts.basis, 1);
  EXPECT_THAT(amounts.limiting, testing::ElementsAre(1u));
  const double aluminium = 30 / kAl;
  const double fe2o3 = 2 * kFe + 3 * kO;
  EXPECT_NEAR(amounts.species[3].grams, aluminium * kFe, 1e-10) << "iron: 62.09 g";
  EXPECT_NEAR(amounts.species[2].grams, aluminium / 2 * (2 * kAl + 3 * kO), 1e-10);
  // For a reactant in excess, grams is what the reaction uses, 88.7742 g, and not the 100 g given;
  // the difference is in leftOverGrams.
  EXPECT_NEAR(amounts.species[0].grams, aluminium / 2 * fe2o3, 1e-10) << "oxide used";
  ASSERT_TRUE(amounts.species[0].leftOverGrams);
  EXPECT_NEAR(*amounts.species[0].leftOverGrams, 100 - aluminium / 2 * fe2o3, 1e-10);
  ASSERT_TRUE(amounts.species[1].leftOverGrams);
  // Exactly zero: a remainder from rounding would otherwise appear in the table as a tiny mass.
  EXPECT_EQ(*amounts.species[1].leftOverGrams, 0);
  EXPECT_FALSE(amounts.species[2].leftOverGrams) << "products are not left over";

  // The amount texts are passed in beside the worked-out amounts and fill the Amount column.
  const ReactionTable table = TableOf(balance, amounts, {"100 g", "30 g", "", ""}, true);
  EXPECT_EQ(table.limiting, "Limiting reactant: Al");
  EXPECT_THAT(table.rows[0], testing::ElementsAre("Fe2O3", "reactant", "1", "159.687", "100 g",
                                                  "0.555926", "88.7742", "11.2258"));
  EXPECT_THAT(table.rows[3],
              testing::ElementsAre("Fe", "product", "2", "55.845", "", "1.11185", "62.0914", ""));
  EXPECT_TRUE(TabSeparatedText(balance, table).ends_with("\nLimiting reactant: Al\n"));
}

// What does it take to make half a mole of carbon dioxide by burning propane?
TEST_F(StoichiometryTest, BackFromTheMolesOfAProduct) {
  const ReactionBalance balance = Balance("C3H8 + O2 = CO2 + H2O");
  const Stoichiometry amounts = WorkOutAmounts(balance, Given({"", "", "0.5 mol", ""}));
  ASSERT_EQ(amounts.problem, "");
  EXPECT_EQ(amounts.basis, 2);
  const double propane = 3 * kC + 8 * kH;
  // The reaction balances as C3H8 + 5 O2 = 3 CO2 + 4 H2O, so each amount is 0.5 mol times the
  // species' coefficient over 3.
  EXPECT_NEAR(amounts.species[0].moles, 0.5 / 3, 1e-15);
  EXPECT_NEAR(amounts.species[0].grams, 0.5 / 3 * propane, 1e-12) << "7.35 g of propane";
  EXPECT_NEAR(amounts.species[1].grams, 0.5 * 5 / 3 * 2 * kO, 1e-12) << "26.7 g of oxygen";
  EXPECT_NEAR(amounts.species[3].grams, 0.5 * 4 / 3 * (2 * kH + kO), 1e-12) << "12.0 g of water";
  // The given amount is compared exactly, as it must not pass through a calculation that could
  // change it.
  EXPECT_EQ(amounts.species[2].moles, 0.5);
  const ReactionTable table = TableOf(balance, amounts, {"", "", "0.5 mol", ""}, true);
  EXPECT_THAT(table.rows[0], testing::ElementsAre("C3H8", "reactant", "1", "44.097", "", "0.166667",
                                                  "7.3495", ""));
  EXPECT_THAT(table.rows[2], testing::ElementsAre("CO2", "product", "3", "44.009", "0.5 mol", "0.5",
                                                  "22.0045", ""));
  EXPECT_EQ(table.limiting, "") << "a product given limits nothing";
}

// 4 mol / 2 and 2 mol / 1 are both 2, so neither reactant runs out before the other. Both are then
// listed as limiting, with nothing left of either, and 2 * 2 = 4 mol of water form.
TEST_F(StoichiometryTest, ReactantsInTheExactRatioBothLimit) {
  const ReactionBalance balance = Balance("H2 + O2 = H2O");
  const Stoichiometry amounts = WorkOutAmounts(balance, Given({"4 mol", "2 mol", ""}));
  EXPECT_THAT(amounts.limiting, testing::ElementsAre(0u, 1u));
  EXPECT_EQ(*amounts.species[0].leftOverGrams, 0);
  EXPECT_EQ(*amounts.species[1].leftOverGrams, 0);
  EXPECT_EQ(amounts.species[2].moles, 4);
  const ReactionTable table = TableOf(balance, amounts, {"4 mol", "2 mol", ""}, true);
  EXPECT_EQ(table.limiting, "Limiting reactants: H2 and O2 (given in the exact ratio)");
}

// Unlike an unreadable amount, a set of amounts that contradict each other is not thrown but
// reported in problem. No species is then known and basis stays -1, so no partial results can be
// shown.
TEST_F(StoichiometryTest, AmountsThatDoNotFitTogetherAreRefused) {
  const ReactionBalance balance = Balance("C3H8 + O2 = CO2 + H2O");
  const struct {
    std::vector<std::string> given;
    const char* problem;
  } cases[] = {
      {{"10 g", "", "5 g", ""},
       "The amounts of products follow from those of the reactants: leave CO2 empty."},
      {{"", "", "5 g", "1 g"}, "Give the amount of one product only, or amounts of reactants."},
  };
  for (const auto& c : cases) {
    const Stoichiometry amounts = WorkOutAmounts(balance, Given(c.given));
    EXPECT_EQ(amounts.problem, c.problem);
    EXPECT_EQ(amounts.basis, -1);
    for (const SpeciesAmount& amount : amounts.species)
      EXPECT_FALSE(amount.known);
  }
  // Giving nothing is no mistake: problem is empty as well, and only the basis of -1 tells that
  // there are no results.
  const Stoichiometry none = WorkOutAmounts(balance, Given({"", "", "", ""}));
  EXPECT_EQ(none.problem, "");
  EXPECT_EQ(none.basis, -1);
}

// Every result's expression, typed into the entry line, gives the result again.
TEST_F(StoichiometryTest, TheExpressionsOfTheResultsCalculateThemAgain) {
  // The cases vary what an expression must carry: a plain mass, a limiting reactant, a start from
  // a product, formulas with brackets, a hydrate, and amounts with a prefix.
  const struct {
    const char* reaction;
    std::vector<std::string> given;
  } cases[] = {
      {"Fe + O2 = Fe2O3", {"10 g", "", ""}},
      {"Fe2O3 + Al = Al2O3 + Fe", {"100 g", "30 g", "", ""}},
      {"C3H8 + O2 = CO2 + H2O", {"", "", "0.5 mol", ""}},
      {"Ca3(PO4)2 + SiO2 + C = CaSiO3 + P4 + CO", {"250 mg", "", "", "", "", ""}},
      {"CuSO4.5H2O = CuSO4 + H2O", {"", "", "2.5 mmol"}},
  };
  for (const auto& c : cases) {
    const ReactionBalance balance = Balance(c.reaction);
    const Stoichiometry amounts = WorkOutAmounts(balance, Given(c.given));
    for (std::size_t j = 0; j < amounts.species.size(); ++j) {
      const SpeciesAmount& amount = amounts.species[j];
      const std::string where = std::string(c.reaction) + " " + balance.species[j].formula;
      // Allows a difference of only a few last places of the double, so the expression has to
      // follow the direct calculation closely, without rounded intermediate numbers.
      EXPECT_DOUBLE_EQ(Calculated(amount.molesExpression), amount.moles) << where;
      EXPECT_DOUBLE_EQ(Calculated(amount.gramsExpression), amount.grams) << where;
    }
  }
  const ReactionBalance iron = Balance("Fe + O2 = Fe2O3");
  const Stoichiometry amounts = WorkOutAmounts(iron, Given({"10 g", "", ""}));
  // The coefficients stay as 2/4 and are not reduced to 1/2, so both can be found again in the
  // balanced reaction.
  EXPECT_EQ(amounts.species[2].molesExpression, "10/MW(Fe)*2/4");
  EXPECT_EQ(amounts.species[2].gramsExpression, "10/MW(Fe)*2/4*MW(Fe2O3)");
  // The mass that was given stands as it is, without a detour through moles and back.
  EXPECT_EQ(amounts.species[0].gramsExpression, "10");
}

}  // namespace
}  // namespace torvane
