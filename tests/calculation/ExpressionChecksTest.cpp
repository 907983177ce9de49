/*
 * Checks two scans of an expression's text, one for names that are no numbers and one for decimal
 * commas. Each runs over a table of inputs with the piece of text expected back, and a mismatch
 * prints its expression. An empty name or nullopt means nothing was found.
 */
#include "calculation/ExpressionChecks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace torvane {
namespace {

// The name found, as it stands in the expression; "" when there is none.
std::string NameIn(std::string_view expression) {
  const std::optional<Word> word = FirstNameThatIsNoNumber(expression);
  return word ? std::string(expression.substr(word->position, word->length)) : "";
}

// What stands before the letters decides: CO2 is reported in 2*CO2, but the Q joined to a number
// in 2Q passes.
TEST(ExpressionChecks, NamesThatTheEvaluatorWouldCountAsZero) {
  const struct {
    const char* expression;
    const char* name;
  } cases[] = {
      {"H2O*2", "H2O"},
      {"2*CO2", "CO2"},
      {"Q", "Q"},
      {"CuSO4*5H2O", "CuSO4"},
      {"NaCl/2", "NaCl"},
      {"MW", "MW"},
      {"HM", "HM"},
      {"XY+1", "XY"},
      {"wtM 1      *2", "wt"},
      {"3+ (ABC)", "ABC"},
      {"LOG(100)", ""},
      {"log 100+ln(2)", ""},
      {"EXP(1)*SQRT(16)", ""},
      {"pH(0.01)+Ph 3", ""},
      {"2X+X2-x", ""},
      {"M 12    *M3", ""},
      {"1.5E-3*2e3", ""},
      {"10g/M 1", ""},
      {"2Q+12.0kg", ""},
      {"LOG10", ""},
      {"SQR 9", ""},
      {"e", ""},
      {"", ""},
      {"(1+2)*3!", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameIn(c.expression), c.name) << c.expression;
  }
}

// The whole number comes back, not just the comma: 3,0*2 gives 3,0 and stops before the operator.
TEST(ExpressionChecks, ACommaFollowedByADigitIsADecimalComma) {
  const struct {
    const char* expression;
    std::optional<std::string> shown;
  } cases[] = {
      {"1,5", "1,5"}, {"3,0*2", "3,0"},      {"1+1,5", "1,5"},     {"2.5,25", "2.5,25"},
      {",5", ",5"},   {"1,a", std::nullopt}, {"1,", std::nullopt}, {"M 1   +2", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalCommaIn(c.expression), c.shown) << c.expression;
  }
}

}  // namespace
}  // namespace torvane
