/*
 * Exercises the numbered store of results: adding, showing, searching by formula, wrapping and
 * resetting. The same additions are seen in two ways, as a list of entries that keeps growing past
 * the wrap and as 1000 numbered slots that are overwritten once the numbering starts again at 1.
 * The search walks the slots from a movable start up to the current count, so both bounds decide
 * what it finds.
 */
#include "calculation/Memories.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace torvane {
namespace {

using testing::ElementsAre;

// Remembers what the memories told of their changes.
class RecordedChanges : public MemoryObserver {
 public:
  void MemoryAdded(const MemoryEntry& entry) override { changes.push_back(entry.Line()); }
  void MemoriesReset() override { changes.emplace_back("reset"); }
  std::vector<std::string> changes;
};

// The observer is declared before the memories, so it is built first and destroyed last; the
// pointer given to SetObserver stays valid as long as the memories exist.
class MemoriesTest : public testing::Test {
 protected:
  MemoriesTest() { memories.SetObserver(&observer); }

  RecordedChanges observer;
  Memories memories;
};

TEST_F(MemoriesTest, EachMemoryIsAnEntryAndANumberedSlot) {
  memories.Add(2, "1+1", 0);
  memories.Add(4, "2+2", 0);
  memories.Add(0.5, "1/2", 0);
  EXPECT_THAT(observer.changes, ElementsAre("M1: 2\t1+1", "M2: 4\t2+2", "M3: 0.5\t1/2"));
  ASSERT_EQ(memories.Entries().size(), 3u);
  EXPECT_EQ(memories.Entries()[2].Name(), "M3");
  EXPECT_EQ(memories.MemoryCount(), 3);
  EXPECT_EQ(memories.Value(2), 4);
  EXPECT_EQ(memories.Formula(3), "1/2");
}

// Three digits turn 18.01528 into 18.0 in the entry, while Value returns the number as it was
// added; a digits argument of 0 asks for all digits.
TEST_F(MemoriesTest, DisplayDigitsDoNotChangeTheStoredValue) {
  const MemoryEntry& entry = memories.Add(18.01528, "MW(H2O)", 3);
  EXPECT_EQ(entry.Line(), "M1: 18.0\tMW(H2O)");
  EXPECT_EQ(entry.Text(), "18.0");
  EXPECT_EQ(memories.Value(1), 18.01528);
  EXPECT_EQ(memories.Add(18.01528, "x", 0).Text(), "18.01528") << "all digits: the general form";
}

TEST_F(MemoriesTest, NumberingWrapsAfterOneThousandAndTheOldEntriesStay) {
  for (int i = 1; i <= 1000; ++i)
    memories.Add(i, "v" + std::to_string(i), 0);
  memories.Add(-1, "again", 0);
  EXPECT_EQ(memories.MemoryCount(), 1);
  EXPECT_EQ(memories.Value(1), -1);
  ASSERT_EQ(memories.Entries().size(), 1001u);
  EXPECT_EQ(memories.Entries().back().Line(), "M1: -1\tagain");
  EXPECT_EQ(memories.Entries().front().Line(), "M1: 1\tv1");  // the old entry stays
  // Slot 500 was not overwritten, but the count is 1 after the wrap, so the search ends before it.
  EXPECT_EQ(memories.FindMemoryByFormula("v500"), 0) << "the scan runs upwards only";
}

TEST_F(MemoriesTest, ResetLeavesNoMemoryToReadAgain) {
  memories.Add(7, "x", 0);
  EXPECT_TRUE(memories.Exists(1));
  EXPECT_FALSE(memories.Exists(2));
  memories.Reset();
  EXPECT_EQ(memories.MemoryCount(), 0);
  EXPECT_TRUE(memories.Entries().empty());
  EXPECT_FALSE(memories.Exists(1)) << "M1 would read a value of before";
  EXPECT_THAT(observer.changes, ElementsAre("M1: 7\tx", "reset"));
}

TEST_F(MemoriesTest, AfterTheWrapEveryNumberExists) {
  for (int i = 1; i <= 1001; ++i)
    memories.Add(i, "v", 0);
  // The 1001st addition lands in slot 1. Comparing a number with the count alone would therefore
  // deny M1000, whose slot is filled.
  EXPECT_EQ(memories.MemoryCount(), 1);
  EXPECT_TRUE(memories.Exists(1000));
  EXPECT_FALSE(memories.Exists(0));
  EXPECT_FALSE(memories.Exists(1001));
}

TEST_F(MemoriesTest, FindByFormulaFromTheSearchStart) {
  memories.Add(1, "MW(H2O)", 0);
  memories.Add(2, "mw(H2O)", 0);
  memories.Add(3, "MW(H2O)", 0);
  EXPECT_EQ(memories.FindMemoryByFormula("MW(H2O)"), 1);
  EXPECT_EQ(memories.FindMemoryByFormula("mw(H2O)"), 2);
  EXPECT_EQ(memories.FindMemoryByFormula("MW(CO2)"), 0);
  // Starting at 2 skips the equal formula in slot 1, so the next match is slot 3.
  memories.SetMemorySearchStart(2);
  EXPECT_EQ(memories.FindMemoryByFormula("MW(H2O)"), 3);
}

TEST_F(MemoriesTest, FindByFormulaAfterWrapAroundAndReset) {
  for (int i = 1; i <= 1000; ++i)
    memories.Add(i, "v" + std::to_string(i % 10), 0);
  memories.Add(-1, "v2", 0);  // overwrites slot 1, which held v1
  EXPECT_EQ(memories.FindMemoryByFormula("v2"), 1) << "the new memory, found first";
  EXPECT_EQ(memories.FindMemoryByFormula("v1"), 0) << "slot 11 lies beyond memory 1";
  memories.Add(-2, "w", 0);
  memories.SetMemorySearchStart(2);
  EXPECT_EQ(memories.FindMemoryByFormula("v2"), 0) << "slot 12 lies beyond memory 2";
  EXPECT_EQ(memories.FindMemoryByFormula("w"), 2);
  memories.SetMemoryCount(0);  // File/Reset
  memories.SetMemorySearchStart(0);
  EXPECT_EQ(memories.FindMemoryByFormula("w"), 0);
  memories.Add(5, "x", 0);
  EXPECT_EQ(memories.FindMemoryByFormula("x"), 1);
  // Only the count is raised here: slots 1 and 2 now hold x and w, while slot 3 still has the v3
  // of the loop.
  memories.SetMemoryCount(20);  // as a rebuilt request leaves it
  EXPECT_EQ(memories.FindMemoryByFormula("v3"), 3) << "slots past the reset still hold theirs";
}

// Memories added, wrapped, reset and searched from moving starts are found as a scan of the
// formulas from the search start up to the count finds them.
TEST_F(MemoriesTest, FindByFormulaAgreesWithAScan) {
  // The plain search used as the yardstick. A negative start is raised to 0 and slot 0 is looked
  // at too; a match there returns the same 0 as no match.
  const auto scan = [&](const std::string& text) {
    for (int k = std::max(memories.MemorySearchStart(), 0); k <= memories.MemoryCount(); ++k) {
      if (memories.Formula(k) == text) return k;
    }
    return 0;
  };
  // The fixed seed repeats the same steps on each run, so the step number in a failure message can
  // be reproduced.
  std::mt19937 random(3);
  const std::string formulas[] = {"", "MW(H2O)", "mw(H2O)", "<NA>", "wt%(O,H2O)", "1+1"};
  for (int step = 0; step < 5000; ++step) {
    const unsigned action = random() % 100;
    // About 90 of 100 steps add, 6 move the start and 4 set the count. The modulus 1001 lets both
    // reach 0 and 1000, and an addition after a count of 1000 wraps to slot 1.
    if (action < 90) {
      memories.Add(step, formulas[random() % std::size(formulas)], 0);
    } else if (action < 96) {
      memories.SetMemorySearchStart(static_cast<int>(random() % 1001));
    } else {
      memories.SetMemoryCount(static_cast<int>(random() % 1001));
    }
    for (const std::string& text : formulas) {
      ASSERT_EQ(memories.FindMemoryByFormula(text), scan(text)) << text << " at step " << step;
    }
  }
}

}  // namespace
}  // namespace torvane
