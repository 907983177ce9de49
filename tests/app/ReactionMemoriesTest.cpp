// Results of the Reaction window kept as memories: numbered and listed like calculated results,
// the last one X, so that the entry line goes on from them.

#include "app/ReactionMemories.h"

#include <gtest/gtest.h>

#include "chemistry/ReactionWorksheet.h"
#include "engine/NumberText.h"
#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

TEST(ReactionMemories, TheMolesAndGramsOfASpeciesAreNextMemoriesAndTheGramsX) {
  testing_support::SessionFixture fixture(testing_support::ShippedDatabaseText());
  fixture.Run("1+1");
  ReactionWorksheet sheet(fixture.session->calculator.Formulas());
  sheet.SetReaction("Fe + O2 = Fe2O3");
  sheet.SetAmount(0, "10 g");
  const std::vector<ReactionMemory> results = sheet.MemoriesOf(2);
  KeepAsMemories(*fixture.session, results);

  const std::vector<std::string> lines = fixture.MemoryLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "M2: 0.0895335\t10/MW(Fe)*2/4 | mol Fe2O3");
  EXPECT_EQ(lines[2], "M3: 14.2973\t10/MW(Fe)*2/4*MW(Fe2O3) | g Fe2O3");
  EXPECT_EQ(fixture.window.resultLabel().Caption(), GeneralNumberText(results[1].value));
  EXPECT_EQ(fixture.window.entryLine().Text(), results[1].formula) << "echoed as a result is";

  fixture.Run("X/2");
  fixture.Run("M2*1000");
  const Memories& memories = fixture.session->state.memories;
  ASSERT_EQ(memories.MemoryCount(), 5);
  // X carries its 15 digits, as after any result.
  EXPECT_NEAR(memories.Value(4), results[1].value / 2, 1e-13);
  EXPECT_DOUBLE_EQ(memories.Value(5), results[0].value * 1000);
}

TEST(ReactionMemories, NothingToKeepChangesNothing) {
  testing_support::SessionFixture fixture(testing_support::ShippedDatabaseText());
  fixture.Run("6*7");
  KeepAsMemories(*fixture.session, {});
  EXPECT_EQ(fixture.MemoryLines().size(), 1u);
  EXPECT_EQ(fixture.window.resultLabel().Caption(), "42");
}

}  // namespace
}  // namespace torvane
