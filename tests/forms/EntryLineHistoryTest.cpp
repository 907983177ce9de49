/*
 * Drives the history of entered lines through Record, Older and Newer. Older is given the text now
 * in the line, so that the first step back can keep it and Newer can return it after the newest
 * entry; nullopt means there is nowhere further to go.
 */
#include "forms/EntryLineHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace torvane {
namespace {

TEST(EntryLineHistory, UpGoesBackAndDownReturnsToWhatWasBeingTyped) {
  EntryLineHistory history;
  EXPECT_EQ(history.Older("draft"), std::nullopt) << "nothing entered yet";
  EXPECT_EQ(history.Newer(), std::nullopt);
  for (const char* line : {"1+1", "  ", "", "2*3", "2*3", "7-2"})
    history.Record(line);
  EXPECT_EQ(history.Size(), 3u) << "blank lines and a repeat of the newest are not kept";

  EXPECT_EQ(history.Older("4"), "7-2");
  EXPECT_EQ(history.Older("7-2"), "2*3");
  EXPECT_EQ(history.Older("2*3"), "1+1");
  EXPECT_EQ(history.Older("1+1"), std::nullopt) << "the oldest stays";
  EXPECT_EQ(history.Newer(), "2*3");
  EXPECT_EQ(history.Newer(), "7-2");
  EXPECT_EQ(history.Newer(), "4") << "past the newest: the text being typed";
  EXPECT_EQ(history.Newer(), std::nullopt);

  EXPECT_EQ(history.Older("5"), "7-2");
  history.Record("7-2");  // entered again: the recall starts afresh from the newest
  EXPECT_EQ(history.Newer(), std::nullopt);
  EXPECT_EQ(history.Older(""), "7-2");
}

TEST(EntryLineHistory, KeepsTheNewestLinesOnly) {
  EntryLineHistory history;
  // Ten lines too many push out 0 to 9, which leaves 10 as the oldest.
  for (std::size_t i = 0; i < EntryLineHistory::kMostLines + 10; ++i)
    history.Record(std::to_string(i));
  EXPECT_EQ(history.Size(), EntryLineHistory::kMostLines);
  std::string oldest;
  // Older returns nullopt at the oldest line, and that ends the loop.
  while (auto line = history.Older(""))
    oldest = *line;
  EXPECT_EQ(oldest, "10");
}

}  // namespace
}  // namespace torvane
