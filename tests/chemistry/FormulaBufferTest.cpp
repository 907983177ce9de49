/*
 * Drives a FormulaBuffer and a std::string through the same random edits and compares them after
 * each step. The string serves as the model: both start from equal text, and the buffer must match
 * it in size, single characters and whole text. Each trial starts with a new pair, while
 * differences within a trial can build up over its 60 steps.
 */
#include "chemistry/FormulaBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace torvane {
namespace {

// Random edits, mostly near a moving position as the formula reader makes them, give the same
// text as the same edits of a plain string.
TEST(FormulaBuffer, EditsGiveTheTextOfAPlainString) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 300; ++trial) {
    std::string plain(random() % 40, ' ');
    for (char& c : plain)
      c = static_cast<char>('a' + random() % 26);
    FormulaBuffer buffer(plain);
    std::size_t near = 0;
    for (int step = 0; step < 60; ++step) {
      if (random() % 4 == 0) near = random() % (plain.size() + 1);
      // Clamping comes after the move because an earlier erase may have shortened the text; so pos
      // never exceeds plain.size(), beyond which insert and replace would throw.
      near = std::min(near + random() % 3, plain.size());
      const std::size_t pos = near >= 2 ? near - random() % 3 : near;
      const std::string text(random() % 4, static_cast<char>('A' + random() % 26));
      switch (random() % 5) {
        case 0:
          if (pos < plain.size()) {
            plain[pos] = '#';
            buffer.Set(pos, '#');
          }
          break;
        case 1: {
          const std::size_t count = random() % 3;
          if (pos < plain.size()) plain.erase(pos, count);
          // Called even at pos == size(), where it must change nothing.
          buffer.Erase(pos, count);
          break;
        }
        case 2:
          plain.insert(pos, text);
          buffer.Insert(pos, text);
          break;
        case 3: {
          const std::size_t count = random() % 3;
          plain.replace(pos, count, text);
          buffer.Replace(pos, count, text);
          break;
        }
        default: {
          const std::size_t count = random() % 4;
          // A count beyond the end must yield just what is left, as substr does.
          ASSERT_EQ(buffer.TakeFront(count), plain.substr(0, count));
          plain.erase(0, count);
          near = 0;
        }
      }
      ASSERT_EQ(buffer.size(), plain.size());
      for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(buffer[i], plain[i]) << i;
      ASSERT_EQ(buffer.Text(), plain);
      ASSERT_LE(buffer.UntouchedLength(), plain.size());
    }
  }
}

}  // namespace
}  // namespace torvane
