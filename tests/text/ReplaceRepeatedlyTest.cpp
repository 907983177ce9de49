#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "text/ReplaceRepeatedly.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// The rule as written: find the first occurrence from the start of the text, replace it, and
// begin again, checking the limits after every replacement.
bool ReplaceFromTheStart(std::string& text, std::string_view search, std::string_view replacement,
                         CompareCase compare, std::size_t maxLength, std::size_t maxReplacements) {
  for (std::size_t replacements = 1;; ++replacements) {
    const std::size_t at = (compare == CompareCase::Upper ? UpperCase(text) : text).find(search);
    if (at == std::string::npos) return true;
    text.replace(at, search.size(), replacement);
    if (replacements > maxReplacements || text.size() > maxLength) return false;
  }
}

struct Outcome {
  std::string text;
  bool settled;
  bool operator==(const Outcome&) const = default;
  friend void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << '"' << outcome.text << '"' << (outcome.settled ? " settled" : " stopped");
  }
};

Outcome Rewritten(std::string text, std::string_view search, std::string_view replacement,
                  CompareCase compare = CompareCase::Exact, std::size_t maxLength = kNoLimit,
                  std::size_t maxReplacements = kNoLimit) {
  const bool settled =
      ReplaceRepeatedly(text, search, replacement, compare, maxLength, maxReplacements);
  return {text, settled};
}

TEST(ReplaceRepeatedly, OccurrencesFormedByAReplacementAreReplacedToo) {
  const struct {
    std::string text, search, replacement, expected;
  } cases[] = {
      {"aaab", "ab", "b", "b"},  // formed with the text before the replacement
      {"a     b", "  ", " ", "a b"}, {"abbb", "ab", "a", "a"},  // formed with the text after it
      {"aab", "ab", "ba", "baa"},  // ... and moved to the left step by step
      {"xaaby", "aab", "b", "xby"},  {"<na><NA>", "<NA>", "x", "<na>x"},  // exact case
      {"abc", "", "x", "abc"},       {"", "a", "b", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rewritten(c.text, c.search, c.replacement), (Outcome{c.expected, true}))
        << c.text << " / " << c.search << " / " << c.replacement;
  }
}

TEST(ReplaceRepeatedly, UpperComparisonKeepsTheCaseOfTheRestOfTheText) {
  EXPECT_EQ(Rewritten("1+<na>*<Na>", "<NA>", " (M1)", CompareCase::Upper),
            (Outcome{"1+ (M1)* (M1)", true}));
  // A replacement with lower-case letters can form an occurrence that only the upper-cased
  // text holds.
  EXPECT_EQ(Rewritten("<aaB", "AB", "b", CompareCase::Upper), (Outcome{"<b", true}));
}

TEST(ReplaceRepeatedly, StopsAfterTheReplacementThatPassesALimit) {
  // Every replacement forms a new occurrence: only the limits end the rewriting.
  EXPECT_EQ(Rewritten("ab", "ab", "aab", CompareCase::Exact, 6), (Outcome{"aaaaaab", false}));
  EXPECT_EQ(Rewritten("ab", "ab", "aab", CompareCase::Exact, kNoLimit, 2),
            (Outcome{"aaaab", false}));
  // A text already longer than the limit stops at its first replacement, even a shrinking one.
  EXPECT_EQ(Rewritten("aaaa", "a", "", CompareCase::Exact, 2), (Outcome{"aaa", false}));
}

// Random texts over a few letters, where occurrences overlap and form again all the time, give
// the same text and the same stop as the search from the start.
TEST(ReplaceRepeatedly, SameAsSearchingFromTheStartEveryTime) {
  std::mt19937 random(20240611);
  const std::string letters = "abAB";
  const auto randomText = [&](std::size_t maxLength) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
    for (char& c : text)
      c = letters[random() % letters.size()];
    return text;
  };
  for (int trial = 0; trial < 20000; ++trial) {
    const CompareCase compare = trial % 2 == 0 ? CompareCase::Exact : CompareCase::Upper;
    std::string search = randomText(3);
    if (search.empty()) search = "a";
    if (compare == CompareCase::Upper) MakeUpperCase(search);
    const std::string replacement = randomText(4);
    const std::string searchedIn =
        compare == CompareCase::Upper ? UpperCase(replacement) : replacement;
    if (searchedIn.find(search) != std::string::npos) continue;  // would never settle
    const std::string text = randomText(24);
    const std::size_t maxLength = trial % 3 == 0 ? 30 : kNoLimit;
    const std::size_t maxReplacements = trial % 5 == 0 ? 6 : 200;
    std::string expected = text;
    const bool settled =
        ReplaceFromTheStart(expected, search, replacement, compare, maxLength, maxReplacements);
    ASSERT_EQ(Rewritten(text, search, replacement, compare, maxLength, maxReplacements),
              (Outcome{expected, settled}))
        << text << " / " << search << " / " << replacement;
  }
}

}  // namespace
}  // namespace torvane
