#include "engine/Evaluator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/CalculationFailure.h"
#include "engine/DebugSink.h"

namespace torvane {
namespace {

class EvaluatorTest : public testing::Test {
 protected:
  EvaluatorTest() : evaluator(state, trace, memories) {}

  // The result in direct mode; fails the test when the evaluation fails.
  double Direct(const std::string& expression, double x = 0) {
    state.Mode = EvaluationMode::Direct;
    state.ExpressionInput = expression;
    state.XValue = x;
    evaluator.EvaluateExpression();
    return state.XValue;
  }

  // The message a failed evaluation reports (the step it names, else the failure's own
  // message), "" when it leaves the generic report, or "<no failure>".
  std::string Failure(const std::string& expression, EvaluationMode mode = EvaluationMode::Direct) {
    state.Mode = mode;
    state.ExpressionInput = expression;
    try {
      evaluator.EvaluateExpression();
    } catch (const CalculationFailure& failure) {
      lastFault = failure.Kind();
      if (!failure.Step().empty()) return failure.Step();
      return failure.IsMessage() ? failure.Text() : "";
    }
    return "<no failure>";
  }

  EvaluationIO state;
  TraceSettings trace;
  MemoryRegisters memories{};
  Evaluator evaluator;
  Fault lastFault = Fault::Unexpected;
};

struct DirectCase {
  const char* expression;
  double expected;
};

TEST_F(EvaluatorTest, DirectModeResults) {
  const DirectCase cases[] = {
      // precedence and left associativity, power included
      {"1+2*3", 7},
      {"8-3-2", 3},
      {"8/4/2", 1},
      {"2^3^2", 64},
      {"(1+2)*3", 9},
      // leading signs
      {"-5+3", -2},
      {"+4", 4},
      {"", 0},
      {"   ", 0},
      {"-2^2", -4},
      {"3*-2^2", 12},
      {"2*-3", -6},
      {"2--3", 5},
      // factorial, postfix and applied at once
      {"3!", 6},
      {"0!", 1},
      {"1!", 1},
      {"2^3!", 64},
      {"-3!", -6},
      {"(0-3)!", -3},
      {"5!/(2!*3!)", 10},
      // E notation: @ ranks below ^
      {"2E3", 2000},
      {"1.5E-3", 0.0015},
      {"2E3^2", 2e6},
      {"1.5e-3", 0.0015},
      // functions, upper-cased first; prefix operators bind to the next number only
      {"EXP 1", std::exp(1.0)},
      {"LN 1", 0},
      {"PH 0.001", 3},
      {"SQR 9", 3},
      {"SQRT(9)", 3},
      {"sqrt(16)+exp(0)", 5},
      {"LOG 100 + 5", 7},
      {"LOG 10^2", 1},
      {"2*LOG(100)+3^2", 13},
      {"-LOG(1.8E-5)", -std::log(1.8e-5) / std::log(10.0)},
      // implied multiplication
      {"2(3)", 6},
      {"2 LOG 100", 4},
      {"3 4", 12},
      {"(2)(3)", 6},
      // a dangling operator is dropped; an unclosed parenthesis is tolerated
      {"2*", 2},
      {"(1+2", 3},
      {"((2+3)*4", 20},
      // letters that are no operator count as 0 or end a number; D is a power of ten
      {"2Q", 2},
      {"Q", 0},
      {"1D3", 1000},
      {"1.5D2+1", 151},
      {".5*4", 2},
      // percent and equals do no arithmetic; left-over values multiply
      {"50%2", 100},
      {"2=", 2},
      // power cases that have a real value
      {"(0-8)^3", -512},
      {"0^0", 1},
      {"4^0.5", 2},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Direct(c.expression), c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)))
        << c.expression;
  }
}

TEST_F(EvaluatorTest, LogarithmIsTheNaturalOneOverLnTen) {
  // log(1000) shows as 3 at 15 digits; the quotient of natural logarithms is kept as computed.
  EXPECT_NEAR(Direct("log(1000)"), 3, 1e-15);
  EXPECT_DOUBLE_EQ(Direct("LOG(100)"), 2);
}

TEST_F(EvaluatorTest, XStandsForXValue) {
  EXPECT_DOUBLE_EQ(Direct("2X", 5), 10);
  EXPECT_DOUBLE_EQ(Direct("X", 5), 5);
  EXPECT_DOUBLE_EQ(Direct("x^2+1", 3), 10);
  EXPECT_DOUBLE_EQ(Direct("X X", 3), 9);
}

TEST_F(EvaluatorTest, MemoryRecall) {
  memories.Set(3, 7);
  memories.Set(2, 4.5);
  memories.Set(1, 0);
  EXPECT_DOUBLE_EQ(Direct("M3"), 7);
  EXPECT_DOUBLE_EQ(Direct("M2.7"), 4.5);
  EXPECT_DOUBLE_EQ(Direct("2M3"), 14);
  EXPECT_DOUBLE_EQ(Direct("M 1+1"), 1);  // recall binds to its number: M1 = 0, plus 1
  EXPECT_DOUBLE_EQ(Direct("M0+1"), 1) << "slot 0 reads 0";
  EXPECT_EQ(Failure("M1001"), "");
  EXPECT_EQ(lastFault, Fault::MemoryOutOfRange);
  EXPECT_EQ(Failure("2*M4"), "memory 4 does not exist") << "never stored: no silent 0";
  memories.ForgetAll();
  EXPECT_EQ(Failure("M3"), "memory 3 does not exist");
}

TEST_F(EvaluatorTest, EmptyParenthesesReturnThePreviousResult) {
  Direct("6*7");
  EXPECT_DOUBLE_EQ(Direct("()"), 42);
  EXPECT_DOUBLE_EQ(evaluator.FirstValue(), 42);
}

TEST_F(EvaluatorTest, FailuresNameTheStep) {
  struct Case {
    const char* expression;
    const char* message;
  };
  const Case cases[] = {
      {"*4", "Operator * not allowed"},
      {"/4", "Operator / not allowed"},
      {"^2", "Operator ^ not allowed"},
      {"1/0", "divide error"},
      {"0/0", "divide error"},
      {"1E300*1E300", "overflow error"},
      {"1E308+1E308", "overflow error"},
      {"10^1000", "exponentiation error"},
      {"(0-8)^(1/3)", "exponentiation error"},
      {"0^(0-1)", "exponentiation error"},
      {"EXP 1000", "exponentiation error"},
      {"LOG 0", "log error"},
      {"LN(0-1)", "log error"},
      {"PH 0", "log error"},
      {"SQRT(0-4)", "square root error"},
      {"2.5!", "factorial error"},
      {"171!", "factorial error"},
      {"200!", "factorial error"},
      {"(1E15)!", "factorial error"},
      {"(1E300)!", "factorial error"},
      // steps without a name leave the generic report
      {"1D400", ""},
      {"9E308", ""},  // the decimal exponent step has no name of its own
      {"5)", ""},
      {"(1+2))", ""},
      {"LN", "log error"},  // a function with no value works on the empty first slot
  };
  for (const auto& c : cases)
    EXPECT_EQ(Failure(c.expression), c.message) << c.expression;
}

TEST_F(EvaluatorTest, LeadingOperatorFailureClearsOutputs) {
  state.XValue = 5;
  state.EvaluationError = 3;
  EXPECT_EQ(Failure("*4"), "Operator * not allowed");
  EXPECT_EQ(state.XValue, 0);
  EXPECT_EQ(state.EvaluationError, 0);
}

TEST_F(EvaluatorTest, CapacityIsCheckedNotOverrun) {
  // 50 pending values fit; the 51st does not.
  std::string fifty;
  for (int i = 0; i < 50; ++i)
    fifty += "1^(";
  EXPECT_EQ(Failure(fifty + "1"), "") << "48 pending operators is the limit";
  EXPECT_EQ(lastFault, Fault::TooManyOperators);

  std::string nested(48, '(');
  EXPECT_DOUBLE_EQ(Direct(nested + "2"), 2);
  std::string deeper(49, '(');
  EXPECT_EQ(Failure(deeper + "2"), "");

  std::string manyValues = "1";
  for (int i = 0; i < 60; ++i)
    manyValues += "+(1";
  EXPECT_EQ(Failure(manyValues), "");
}

TEST_F(EvaluatorTest, HugeInputEndsWithoutCrash) {
  std::string longSum = "1";
  for (int i = 0; i < 3000; ++i)
    longSum += "+1";
  EXPECT_DOUBLE_EQ(Direct(longSum), 3001);
  std::string binary = "1\x01\x02\xff+2";
  EXPECT_NO_THROW(Direct(binary));
  EXPECT_EQ(Failure(std::string(10000, ')')), "");
  EXPECT_EQ(Failure(std::string(10000, '(')), "");
}

TEST_F(EvaluatorTest, SolveModeEvaluatesTheResidual) {
  state.Mode = EvaluationMode::Solve;
  state.XValue = 2;
  state.ExpressionInput = "X^2 = 9";
  evaluator.EvaluateExpression();
  EXPECT_EQ(state.XValue, 2);
  EXPECT_DOUBLE_EQ(state.EvaluationError, 5);
}

TEST_F(EvaluatorTest, SolveModeSubstitutesOutOfDomainArguments) {
  struct Case {
    const char* expression;
    double expected;
  };
  const Case cases[] = {
      {"1/0", 1E25},
      {"LOG 0", 25},
      {"LOG(0-3)", 25},
      {"PH 0", 25},
      {"LN 0", 57.56462732485114},
      {"SQRT(0-4)", std::sqrt(1E-25)},
  };
  state.Mode = EvaluationMode::Solve;
  for (const auto& c : cases) {
    state.ExpressionInput = c.expression;
    evaluator.EvaluateExpression();
    EXPECT_NEAR(state.EvaluationError, c.expected, 1e-9 * c.expected) << c.expression;
  }
}

TEST_F(EvaluatorTest, SubtractionShrinksTheSimplexStep) {
  state.SimplexStep = 1;
  Direct("2 - 2");
  EXPECT_EQ(state.SimplexStep, 1);  // difference 0
  Direct("5 - 4.5");
  EXPECT_DOUBLE_EQ(state.SimplexStep, 0.5 / 97);
  Direct("9 - 1");
  EXPECT_DOUBLE_EQ(state.SimplexStep, 0.5 / 97);  // larger differences leave it
}

TEST_F(EvaluatorTest, ExpressionTextIsConsumed) {
  Direct("1+2");
  EXPECT_EQ(state.ExpressionText, "");
}

class RecordingSink : public DebugSink {
 public:
  void WriteLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

TEST_F(EvaluatorTest, TraceGoesOnlyToTheDebugSink) {
  RecordingSink sink;
  trace.Trace = &sink;
  Direct("1+2");
  EXPECT_TRUE(sink.lines.empty()) << "no trace while the switch is off";
  trace.TraceOn = true;
  Direct("1+2");
  ASSERT_FALSE(sink.lines.empty());
  for (const auto& line : sink.lines)
    EXPECT_THAT(line, testing::StartsWith("#5,"));
  EXPECT_THAT(sink.lines, testing::Contains(testing::HasSubstr("operate:")));
}

}  // namespace
}  // namespace torvane
