// The Reaction window's logic without the window: what it shows after a reaction and amounts
// are typed, what Copy gives, and the memories a species' results become.

#include "chemistry/ReactionWorksheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing::ElementsAre;

// Works through one growing state: a test types a reaction, then amounts addressed by species row,
// and reads the balance, the table, the copied text or the memories after each step. SetReaction
// comes first in every test, since the rows follow from the balanced reaction. Formulas come from
// the calculator of the session fixture, and the last test sends the worksheet's expressions back
// through that same session.
class ReactionWorksheetTest : public testing::Test {
 protected:
  ReactionWorksheetTest()
      : fixture(testing_support::ShippedDatabaseText()),
        sheet(fixture.session->calculator.Formulas()) {}

  // at() throws on a missing row or column, so a table that came out empty fails the test instead
  // of being read out of bounds.
  std::string Cell(std::size_t row, std::size_t column) const {
    return sheet.Table().rows.at(row).at(column);
  }

  // Must stay declared before sheet: members are built in declaration order, and the sheet's
  // constructor argument is taken from this fixture's session.
  testing_support::SessionFixture fixture;
  ReactionWorksheet sheet;
};

TEST_F(ReactionWorksheetTest, ABalancedReactionShowsItsTableWithEmptyAmounts) {
  sheet.SetReaction("Fe + O2 = Fe2O3");
  EXPECT_EQ(sheet.Balance().Text(), "4 Fe + 3 O2 = 2 Fe2O3");
  const ReactionTable table = sheet.Table();
  ASSERT_EQ(table.header.size(), kReactionColumns);
  EXPECT_EQ(table.header[kAmountColumn], "Amount");
  EXPECT_THAT(table.rows[2], ElementsAre("Fe2O3", "product", "2", "159.687", "", "", "", ""));
  EXPECT_FALSE(sheet.AnyAmount());
  EXPECT_TRUE(sheet.MemoriesOf(0).empty()) << "nothing to keep before an amount is given";
  // With no amount given, the copied text stops after the molar mass, although the table itself
  // keeps its four empty cells per row.
  EXPECT_EQ(sheet.CopyText(),
            "4 Fe + 3 O2 = 2 Fe2O3\n"
            "Species\tSide\tCoefficient\tMolar mass (g/mol)\n"
            "Fe\treactant\t4\t55.845\n"
            "O2\treactant\t3\t31.998\n"
            "Fe2O3\tproduct\t2\t159.687\n");
}

TEST_F(ReactionWorksheetTest, AmountsFilledInGiveTheOthersAndShowAsRead) {
  sheet.SetReaction("Fe + O2 = Fe2O3");
  sheet.SetAmount(0, "10");
  EXPECT_EQ(sheet.AmountProblem(), "");
  EXPECT_EQ(Cell(0, kAmountColumn), "10 g") << "a number alone is grams, and the cell says so";
  // 10 / 55.845 = 0.179067 mol of iron, times 2/4 for the oxide, times 159.687 g/mol.
  EXPECT_EQ(Cell(2, kGramsColumn), "14.2973");
  sheet.SetAmount(1, "0.1 mol");
  EXPECT_EQ(sheet.Table().limiting, "Limiting reactant: O2");
  // 0.1 mol of oxygen takes 0.1 * 4/3 = 0.13333 mol of iron, which is 7.446 g of the 10 g.
  EXPECT_EQ(Cell(0, kLeftOverColumn), "2.554");
  EXPECT_TRUE(sheet.CopyText().ends_with("\nLimiting reactant: O2\n"));

  sheet.SetAmount(1, "lots");
  EXPECT_EQ(sheet.AmountProblem(),
            "An amount is a number with g, mg, kg, mol or mmol: lots is none.");
  EXPECT_EQ(Cell(1, kAmountColumn), "lots") << "kept for the student to mend";
  EXPECT_EQ(Cell(2, kGramsColumn), "") << "no results from amounts that cannot all be read";

  sheet.SetAmount(1, "");
  EXPECT_EQ(sheet.AmountProblem(), "");
  EXPECT_EQ(Cell(2, kGramsColumn), "14.2973");
}

TEST_F(ReactionWorksheetTest, AmountsStayWithTheirSpeciesWhenTheReactionIsMended) {
  sheet.SetReaction("Fe + O2 = Fe2O4");
  EXPECT_EQ(sheet.Balance().Text(), "2 Fe + 2 O2 = Fe2O4");
  sheet.SetReaction("Fe + O2 = Fe2O3");
  sheet.SetAmount(0, "5 g");
  sheet.SetReaction("Fe + O2 = Fe3O4");
  EXPECT_EQ(Cell(0, kAmountColumn), "5 g");
  EXPECT_EQ(Cell(2, kAmountColumn), "");

  sheet.SetReaction("Fe + Xy = FeXy");
  EXPECT_EQ(sheet.Balance().problem, "Atomic number for Xy not found.");
  EXPECT_TRUE(sheet.Table().rows.empty());
  EXPECT_EQ(sheet.CopyText(), "");
}

TEST_F(ReactionWorksheetTest, AChosenSpeciesBecomesTwoMemoriesThatCalculateAgain) {
  sheet.SetReaction("Fe + O2 = Fe2O3");
  sheet.SetAmount(0, "10 g");
  const std::vector<ReactionMemory> memories = sheet.MemoriesOf(2);
  ASSERT_EQ(memories.size(), 2u);
  // The factor 2/4 is the coefficient of the oxide over that of iron, the species whose amount was
  // given.
  EXPECT_EQ(memories[0].formula, "10/MW(Fe)*2/4 | mol Fe2O3");
  EXPECT_EQ(memories[1].formula, "10/MW(Fe)*2/4*MW(Fe2O3) | g Fe2O3");
  for (const ReactionMemory& memory : memories) {
    // Recalled into the entry line, the text calculates the value again, label and all.
    fixture.Run(memory.formula);
    // Memories count from 1, so MemoryCount() is also the number of the newest one.
    const Memories& calculated = fixture.session->state.memories;
    EXPECT_EQ(calculated.Formula(calculated.MemoryCount()), memory.formula);
    EXPECT_EQ(calculated.Value(calculated.MemoryCount()), memory.value) << memory.formula;
  }
}

}  // namespace
}  // namespace torvane
