#include "chemistry/RadicalNameIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace torvane {
namespace {

using namespace std::string_literals;

// The search the index stands for: the first separator followed by text.
std::size_t SeparatorBefore(const std::string& keys, const std::string& text) {
  for (std::size_t at = 1; at <= keys.size(); ++at) {
    if (keys[at - 1] == '\0' && keys.compare(at, text.size(), text) == 0 &&
        at + text.size() <= keys.size()) {
      return at - 1;
    }
  }
  return std::string::npos;
}

TEST(RadicalNameIndex, NamesAndTheirBeginnings) {
  RadicalNameIndex index;
  index.Use("\0Et\0EtOH\0Ac\0Et\0"s);
  EXPECT_TRUE(index.SomeNameBegins("E"));
  EXPECT_TRUE(index.SomeNameBegins("EtO"));
  EXPECT_FALSE(index.SomeNameBegins("t"));
  EXPECT_EQ(index.NamePosition("Et"), 0u) << "the first of two";
  EXPECT_EQ(index.NamePosition("EtOH"), 3u);
  EXPECT_EQ(index.NamePosition("EtO"), std::string::npos);
  // A text holding a separator runs on into the next name, as the plain search does.
  EXPECT_TRUE(index.SomeNameBegins("Et\0E"s));
  EXPECT_EQ(index.NamePosition("Et\0EtOH"s), 0u);
  index.Use("\0Me\0"s);
  EXPECT_FALSE(index.SomeNameBegins("E")) << "new keys, new index";
  EXPECT_EQ(index.NamePosition("Me"), 0u);
}

// Random key lists and texts over a few letters and the separator give the plain search's answers.
TEST(RadicalNameIndex, SameAsSearchingTheKeys) {
  std::mt19937 random(11);
  const std::string letters = "Aab\0"s;
  const auto randomText = [&](std::size_t maxLength) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
    for (char& c : text)
      c = letters[random() % letters.size()];
    return text;
  };
  RadicalNameIndex index;
  for (int trial = 0; trial < 2000; ++trial) {
    const std::string keys = randomText(16);
    index.Use(keys);
    for (int probe = 0; probe < 20; ++probe) {
      const std::string text = randomText(4);
      ASSERT_EQ(index.SomeNameBegins(text), SeparatorBefore(keys, text) != std::string::npos)
          << testing::PrintToString(keys) << " / " << testing::PrintToString(text);
      ASSERT_EQ(index.NamePosition(text), SeparatorBefore(keys, text + '\0'))
          << testing::PrintToString(keys) << " / " << testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace torvane
