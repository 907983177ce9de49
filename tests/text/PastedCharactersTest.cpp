#include "text/PastedCharacters.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(NormalizePastedCharacters, DocumentCharactersBecomeTheirPlainForms) {
  const struct {
    const char* pasted;
    const char* plain;
  } cases[] = {
      {"CuSO4\xC2\xB7"
       "5H2O",
       "CuSO4.5H2O"},  // middle dot
      {"CaCl2\xE2\x80\xA2"
       "2H2O",
       "CaCl2.2H2O"},  // bullet
      {"a\xE2\x88\x99"
       "b\xE2\x8B\x85"
       "c",
       "a.b.c"},                           // bullet operator, dot operator
      {"H\xE2\x82\x82O", "H2O"},           // subscript two
      {"\xE2\x82\x80\xE2\x82\x89", "09"},  // the ends of the subscripts
      {"6\xC3\x97"
       "7\xE2\x88\x92"
       "2\xC3\xB7"
       "4",
       "6*7-2/4"},
      {"\xC3\xA9\xE2\x82\x8A\xC2", "\xC3\xA9\xE2\x82\x8A\xC2"},  // others, even a cut one, stay
      {"plain (ASCII) text", "plain (ASCII) text"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.pasted;
    NormalizePastedCharacters(text);
    EXPECT_EQ(text, c.plain) << c.pasted;
  }
}

}  // namespace
}  // namespace torvane
