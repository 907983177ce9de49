// Entry lines no one should type: huge, deeply nested, thousands of statements, binary bytes,
// invalid UTF-8, NUL characters, nothing but separators. Each is answered with a result or a
// clear message, never a crash, and no file of the database changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>

#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using namespace std::string_literals;
using testing_support::SessionFixture;

constexpr std::size_t kMegabyte = 1 << 20;

std::string Repeated(const std::string& part, std::size_t times) {
  std::string text;
  text.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i)
    text += part;
  return text;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(size, '\0');
  for (char& c : text)
    c = static_cast<char>(random() & 0xFF);
  return text;
}

std::string EveryByteButNul() {
  std::string all;
  for (int b = 1; b < 256; ++b)
    all += static_cast<char>(b);
  return all;
}

std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream file(entry.path(), std::ios::binary);
    contents[entry.path().filename()] =
        std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  return contents;
}

enum class Answer {
  Nothing,  // nothing is stored, nothing is shown
  Result,   // memories are stored, nothing is shown
  Message,  // the run fails with the message named, nothing is stored
  Notice,   // the message named is shown, nothing is stored, the run does not fail
  Either,   // some statements give results, a later one fails with a message
};

struct BadLine {
  const char* name;
  std::string line;
  Answer answer;
  std::string message = "";  // the message shown; "" for any text
};

std::string CaseName(const testing::TestParamInfo<BadLine>& info) {
  return info.param.name;
}

// Names the case in test lists and failures (its text may be a megabyte of bytes).
void PrintTo(const BadLine& c, std::ostream* out) {
  *out << c.name;
}

class BadEntryLine : public testing::TestWithParam<BadLine> {};

TEST_P(BadEntryLine, IsAnsweredAndChangesNoFile) {
  const BadLine& c = GetParam();
  SessionFixture fixture(testing_support::ShippedDatabaseText());
  const auto filesBefore = FolderContents(fixture.directory.Path());
  const RunResult outcome = fixture.Run(c.line);
  const std::vector<std::string> messages = fixture.platform.MessageTexts();
  const int stored = fixture.session->state.memories.MemoryCount();
  switch (c.answer) {
    case Answer::Nothing:
      EXPECT_FALSE(outcome.failure.has_value());
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(stored, 0);
      break;
    case Answer::Result:
      EXPECT_FALSE(outcome.failure.has_value()) << (messages.empty() ? "" : messages.front());
      EXPECT_TRUE(messages.empty());
      EXPECT_GT(stored, 0);
      break;
    case Answer::Message:
    case Answer::Notice:
      EXPECT_EQ(outcome.failure.has_value(), c.answer == Answer::Message);
      ASSERT_EQ(messages.size(), 1u);
      if (!c.message.empty()) {
        EXPECT_EQ(messages.front(), c.message);
      }
      EXPECT_EQ(stored, 0);
      break;
    case Answer::Either:
      EXPECT_TRUE(outcome.failure.has_value() || stored > 0);
      EXPECT_LE(messages.size(), 1u);
      break;
  }
  for (const std::string& message : messages)
    EXPECT_FALSE(message.empty());
  EXPECT_EQ(FolderContents(fixture.directory.Path()), filesBefore);
}

const std::string kGeneric = "Can't evaluate this expression: ";

INSTANTIATE_TEST_SUITE_P(
    Catalogue, BadEntryLine,
    testing::Values(
        BadLine{"MegabyteSum", Repeated("1+", kMegabyte / 2 - 1) + "1", Answer::Result},
        BadLine{"MegabyteNumber", std::string(kMegabyte, '7'), Answer::Message,
                kGeneric + "overflow"},
        BadLine{"MegabyteFormula", Repeated("CH2", kMegabyte / 3), Answer::Message,
                kGeneric + "more than 149 numbers and symbols in one part of the formula"},
        // Constant values make a statement longer; a line already long is no self-reference.
        BadLine{"MegabyteWithAConstant", "<NA>" + Repeated("+0", kMegabyte / 2), Answer::Result},
        BadLine{"MegabyteOfBlanks", std::string(kMegabyte, ' '), Answer::Nothing},
        BadLine{"HundredThousandOpenings", std::string(100000, '('), Answer::Message,
                "Unmatched parentheses ()"},
        BadLine{"HundredThousandDeep", std::string(100000, '(') + "1" + std::string(100000, ')'),
                Answer::Message, kGeneric + "too many pending operators"},
        BadLine{"TenThousandStatements", Repeated("1+1;", 10000), Answer::Result},
        BadLine{"TenThousandFormulas", Repeated("H2O;", 10000), Answer::Result},
        BadLine{"EveryByte", EveryByteButNul(), Answer::Either},
        BadLine{"RandomBytes", RandomBytes(64 * 1024, 7), Answer::Either},
        BadLine{"InvalidUtf8InAnExpression",
                "2*\xC3\x28"
                "3+\x80\xBF"
                "1",
                Answer::Either},
        BadLine{"InvalidUtf8InAFormula", "H2O\xFF\xFE", Answer::Either},
        BadLine{"OverlongAndCutSequences", "\xC0\xAF\xE2\x82\xF5\x80\x80\x80", Answer::Either},
        BadLine{"NulInAnExpression", "1+1\0+1"s, Answer::Either},
        BadLine{"NulInAFormula", "H2\0O"s, Answer::Either},
        BadLine{"NulAlone", "\0"s, Answer::Either},
        BadLine{"OnlySemicolons", std::string(1000, ';'), Answer::Nothing},
        BadLine{"SemicolonsAndBlanks", " ; ; ;   ;", Answer::Nothing},
        BadLine{"OnlyAComment", "'''", Answer::Nothing},
        BadLine{"OnlyDigitsDirective", "#", Answer::Notice},
        BadLine{"OnlyBars", "|||", Answer::Nothing}, BadLine{"OnlyTabs", "\t\t", Answer::Nothing}),
    CaseName);

}  // namespace
}  // namespace torvane
