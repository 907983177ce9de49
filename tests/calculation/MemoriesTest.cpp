/*
 * Checks how memories are numbered, shown, echoed and found again. The fixture joins one Memories
 * object to a window, a fake platform and shared flags and digits; a test adds values, then reads
 * back the slots, the window's list and the clipboard. The later tests search by formula text,
 * where the answer depends on two moving bounds, the search start and the memory count, so the
 * order of adding, resetting and searching matters. The last test plays random operations and
 * compares the search with a plain loop.
 */
#include "calculation/Memories.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "calculation/SignificantDigits.h"
#include "engine/CalculationFailure.h"
#include "forms/MemoryMainWindow.h"
#include "support/FakePlatform.h"

namespace torvane {
namespace {

class MemoriesTest : public testing::Test {
 protected:
  // Members are constructed in declaration order, so memories must stay declared last: it takes
  // the other five. Tests change flags and digits after this point and expect memories to follow.
  MemoriesTest() : memories(statement, flags, digits, window, platform) {}

  // The digit count has to be set first, because the format is built from it.
  void UseDigits(int n) {
    digits.SetDigits(n);
    digits.BuildSignificantFormat();
  }

  StatementState statement;
  RunFlags flags;
  SignificantDigits digits;
  MemoryMainWindow window;
  testing_support::FakePlatform platform;
  Memories memories;
};

TEST_F(MemoriesTest, NewestFirstWithEchoIntoEntryLineAndClipboard) {
  memories.AddMemory(2, "1+1", true);
  memories.AddMemory(4, "2+2", true);
  memories.AddMemory(0.5, "1/2", true);
  const auto& lines = window.memories().Items();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "M3: 0.5\t1/2");
  EXPECT_EQ(lines[1], "M2: 4\t2+2");
  EXPECT_EQ(lines[2], "M1: 2\t1+1");
  EXPECT_EQ(platform.clipboard, "0.5");
  EXPECT_EQ(window.lblClip().Caption(), "Clipboard now: 0.5");
  EXPECT_TRUE(window.lblClip().Visible());
  EXPECT_EQ(window.entryline().Text(), "1/2");
  EXPECT_EQ(memories.MemoryCount(), 3);
  EXPECT_EQ(memories.Value(2), 4);
}

TEST_F(MemoriesTest, DisplayDigitsDoNotChangeTheStoredValue) {
  UseDigits(3);
  memories.AddMemory(18.01528, "MW(H2O)", true);
  // Three digits turn 18.01528 into 18.0 in the list and on the clipboard, while the slot keeps
  // the full number.
  EXPECT_EQ(window.memories().Item(0), "M1: 18.0\tMW(H2O)");
  EXPECT_EQ(platform.clipboard, "18.0");
  EXPECT_EQ(memories.Value(1), 18.01528);
}

TEST_F(MemoriesTest, WithoutEchoOnlyTheListChanges) {
  window.entryline().SetText("typed");
  memories.AddMemory(5, "f", false);
  EXPECT_EQ(window.memories().ListCount(), 1);
  EXPECT_EQ(window.entryline().Text(), "typed");
  EXPECT_EQ(platform.clipboard, "");
}

TEST_F(MemoriesTest, QuietModeLeavesTheClipboardAlone) {
  flags.QuietMode = true;
  platform.clipboard = "before";
  memories.AddMemory(5, "f", true);
  EXPECT_EQ(platform.clipboard, "before");
  EXPECT_FALSE(window.lblClip().Visible());
  EXPECT_EQ(window.memories().ListCount(), 1);
}

TEST_F(MemoriesTest, NumberingWrapsAfterOneThousand) {
  for (int i = 1; i <= 1000; ++i)
    memories.AddMemory(i, "v" + std::to_string(i), false);
  // This is addition 1001: it goes into slot 1 and the count falls from 1000 to 1. The window's
  // list is not numbered by slot, so it now has 1001 lines.
  memories.AddMemory(-1, "again", false);
  EXPECT_EQ(memories.MemoryCount(), 1);
  EXPECT_EQ(memories.Value(1), -1);
  EXPECT_EQ(window.memories().Item(0), "M1: -1\tagain");
  EXPECT_EQ(window.memories().Item(1000), "M1: 1\tv1");  // the old line stays
  EXPECT_EQ(memories.FindMemoryByFormula("v500"), 0) << "the scan runs upwards only";
}

TEST_F(MemoriesTest, NumericTextsAreStoredAndOthersFail) {
  // The string_view argument selects the overload that converts text to a number; a leading blank
  // is accepted.
  memories.AddMemory(std::string_view(" 6.02E+23"), "<NA>", false);
  EXPECT_EQ(memories.Value(1), 6.02e23);
  EXPECT_THROW(memories.AddMemory(std::string_view("abc"), "<Q>", false), CalculationFailure);
  // The failed text must not use up a number, so the count stays at 1.
  EXPECT_EQ(memories.MemoryCount(), 1);
}

TEST_F(MemoriesTest, FindByFormulaFromTheSearchStart) {
  memories.AddMemory(1, "MW(H2O)", false);
  memories.AddMemory(2, "mw(H2O)", false);
  memories.AddMemory(3, "MW(H2O)", false);
  EXPECT_EQ(memories.FindMemoryByFormula("MW(H2O)"), 1);
  EXPECT_EQ(memories.FindMemoryByFormula("mw(H2O)"), 2);
  EXPECT_EQ(memories.FindMemoryByFormula("MW(CO2)"), 0);
  // The start itself is searched: slot 2 differs in case, so the first exact match from there is
  // slot 3.
  memories.SetMemorySearchStart(2);
  EXPECT_EQ(memories.FindMemoryByFormula("MW(H2O)"), 3);
}

TEST_F(MemoriesTest, FindByFormulaAfterWrapAroundAndReset) {
  // The remainder repeats each text every ten slots: v1 fills 1, 11, 21 and so on, v2 fills 2, 12,
  // 22.
  for (int i = 1; i <= 1000; ++i)
    memories.AddMemory(i, "v" + std::to_string(i % 10), false);
  memories.AddMemory(-1, "v2", false);  // overwrites slot 1, which held v1
  EXPECT_EQ(memories.FindMemoryByFormula("v2"), 1) << "the new memory, found first";
  EXPECT_EQ(memories.FindMemoryByFormula("v1"), 0) << "slot 11 lies beyond memory 1";
  memories.AddMemory(-2, "w", false);
  memories.SetMemorySearchStart(2);
  EXPECT_EQ(memories.FindMemoryByFormula("v2"), 0) << "slot 12 lies beyond memory 2";
  EXPECT_EQ(memories.FindMemoryByFormula("w"), 2);
  memories.SetMemoryCount(0);  // File/Reset
  memories.SetMemorySearchStart(0);
  EXPECT_EQ(memories.FindMemoryByFormula("w"), 0);
  memories.AddMemory(5, "x", false);
  EXPECT_EQ(memories.FindMemoryByFormula("x"), 1);
  // Setting the count moves the upper bound without clearing slots. Slots 1 and 2 were overwritten
  // with x and w, so v3 in slot 3 is the earliest survivor.
  memories.SetMemoryCount(20);  // as a rebuilt request leaves it
  EXPECT_EQ(memories.FindMemoryByFormula("v3"), 3) << "slots past the reset still hold theirs";
}

// Memories added, wrapped, reset and searched from moving starts are found as a scan of the
// formulas from the search start up to the count finds them.
TEST_F(MemoriesTest, FindByFormulaAgreesWithAScan) {
  const auto scan = [&](const std::string& text) {
    // With a start above the count the loop never runs and the result is 0. A match in slot 0 also
    // gives 0, the same as no match.
    for (int k = std::max(memories.MemorySearchStart(), 0); k <= memories.MemoryCount(); ++k) {
      if (memories.Formula(k) == text) return k;
    }
    return 0;
  };
  // The fixed seed repeats the same sequence on every run, so a reported step can be reproduced.
  std::mt19937 random(3);
  const std::string formulas[] = {"", "MW(H2O)", "mw(H2O)", "<NA>", "wt%(O,H2O)", "1+1"};
  for (int step = 0; step < 5000; ++step) {
    const unsigned action = random() % 100;
    // About 90 in 100 steps add a memory, 6 move the search start and 4 set the count, which may
    // rise as well as fall and so bring older slots back into range.
    if (action < 90) {
      memories.AddMemory(step, formulas[random() % std::size(formulas)], false);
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
