#include "app/SimplexWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calculation/CalculationDialogs.h"
#include "engine/DebugSink.h"
#include "engine/Evaluator.h"
#include "engine/NumberText.h"
#include "forms/InMemorySimplexWindow.h"
#include "simplex/UnattendedSolve.h"
#include "support/FakePlatform.h"

namespace torvane {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

// Keeps the search's own trace lines ("#5,x: x1 x2 x"): one per step, so they show how many
// steps ran and from which two points each one started.
class StepRecorder : public DebugSink {
 public:
  void WriteLine(std::string_view line) override {
    constexpr std::string_view kStepLine = "#5,x:";
    if (line.substr(0, kStepLine.size()) != kStepLine) return;
    std::istringstream numbers{std::string(line.substr(kStepLine.size()))};
    std::array<double, 3> step{};
    numbers >> step[0] >> step[1] >> step[2];
    steps.push_back(step);
  }

  // The two points the first recorded step started from, smaller first.
  std::vector<double> FirstPoints() const {
    if (steps.empty()) return {};
    return {std::min(steps[0][0], steps[0][1]), std::max(steps[0][0], steps[0][1])};
  }

  std::vector<std::array<double, 3>> steps;
};

// The trace writes 15 significant digits.
testing::Matcher<double> Near(double expected) {
  return DoubleNear(expected, 1e-13 * std::max(1.0, std::fabs(expected)));
}

class SimplexWindowTest : public testing::Test {
 protected:
  SimplexWindowTest() : evaluator(state, trace, memories), window(Parts(), view) {
    trace.Trace = &recorder;
    trace.TraceOn = true;
  }

  SimplexParts Parts() { return {state, trace, evaluator, &dialogs}; }

  // Opens the window on an equation, as the driver does.
  void Load(const std::string& equation, const std::string& optionsText = "") {
    state.Mode = EvaluationMode::Solve;
    state.ExpressionInput = equation;
    window.Open(equation, optionsText);
  }

  const Control* Focus() const { return view.FocusedControl(); }

  EvaluationIO state;
  RunFlags flags;
  TraceSettings trace;
  MemoryRegisters memories{};
  Evaluator evaluator;
  InMemorySimplexWindow view;
  testing_support::FakePlatform platform;
  PlatformDialogs dialogs{platform};
  StepRecorder recorder;
  SimplexWindow window;
};

TEST_F(SimplexWindowTest, LoadShowsTheEquationAndWaitsForGo) {
  state.XValue = 7;
  Load("X^2=2");
  EXPECT_EQ(view.equationLabel().Caption(), "X^2=2");
  EXPECT_EQ(view.xLabel().Caption(), "");
  EXPECT_EQ(view.errorLabel().Caption(), "");
  EXPECT_EQ(view.stepLabel().Caption(), "");
  EXPECT_EQ(view.startBox().Text(), "0");
  EXPECT_EQ(view.stepBox().Text(), "");
  EXPECT_EQ(view.goButton().Caption(), "Go");
  EXPECT_TRUE(recorder.steps.empty()) << "interactively nothing runs before Go";
  EXPECT_EQ(state.XValue, 7);
}

TEST_F(SimplexWindowTest, OptionsFillTheFields) {
  const struct {
    const char* options;
    const char* x0;
    const char* xinit;
  } cases[] = {
      {"x0 = 1.5, DX=0.1", "1.5", "0.1"},
      {" dX = 1e-3 ,X0=-2 ", "-2", "0.001"},
      {"X0=2.50", "2.5", ""},  // the number goes back as text
      {"DX=0", "0", ""},       // a zero step is no step
      {"dx=0.000, x0=7", "7", ""},
      {"x0=abc", "0", ""},  // not a number reads as 0
      {"x0=4, x0=5", "4", ""},
      {"y=3", "0", ""},
  };
  for (const auto& c : cases) {
    Load("X^2=2", c.options);
    EXPECT_EQ(view.startBox().Text(), c.x0) << c.options;
    EXPECT_EQ(view.stepBox().Text(), c.xinit) << c.options;
  }
}

// The second point of a fresh start lies one initial step from the start value; the step is
// what the first evaluation leaves of an empty one.
TEST_F(SimplexWindowTest, InitialStep) {
  const struct {
    const char* equation;
    const char* x0;
    const char* xinit;
    double step;
  } cases[] = {
      {"X^2=2", "0", "", 2.0 / 97},  // the residual at the start / 97
      {"X^2=2", "0", "0", 2.0 / 97},
      {"X^2=2", "1", "0.5", 0.5},      // smaller than every difference: kept
      {"X^2=2", "1", "5", 1.0 / 97},   // a given step shrinks like an empty one
      {"X-1=2", "3", "", 2.0 / 97},    // satisfied, but X-1 subtracts a non-zero difference
      {"X=3", "3", "", 3.0 / 97},      // no difference at all: the start value / 97
      {"X=-2", "-2", "", -2.0 / 97},   // which may point downwards
      {"X=3", "3", "1E20", 3.0 / 97},  // so large it counts as not given
      {"X=3", "3", "9E19", 9e19},
      {"X=0", "0", "", 0.97531},  // start value 0 as well
      {"X=0", "zero", "none", 0.97531},
  };
  for (const auto& c : cases) {
    Load(c.equation);
    view.startBox().SetText(c.x0);
    view.stepBox().SetText(c.xinit);
    recorder.steps.clear();
    window.OnGo();
    const double x0 = NumberAtStart(c.x0);
    const double x2 = x0 + c.step;
    EXPECT_THAT(recorder.FirstPoints(), ElementsAre(Near(std::min(x0, x2)), Near(std::max(x0, x2))))
        << c.equation << " from " << c.x0 << " step " << c.xinit;
  }
}

TEST_F(SimplexWindowTest, SquareRootOfTwoFromZero) {
  Load("X^2=2");
  window.OnGo();
  EXPECT_EQ(recorder.steps.size(), 20u);
  EXPECT_NEAR(state.XValue, std::sqrt(2.0), 1e-4);
  EXPECT_EQ(view.goButton().Caption(), "Continue");
  EXPECT_TRUE(view.goButton().Visible());
  EXPECT_EQ(Focus(), &view.goButton()) << "the focus was in a field";
  // The labels show point 2 after step 20, directly after the equals sign.
  EXPECT_EQ(view.xLabel().Caption(), "x =" + GeneralNumberText(state.XValue));
  EXPECT_EQ(view.errorLabel().Caption(), "error =" + GeneralNumberText(state.EvaluationError));
  const std::string step = view.stepLabel().Caption();
  ASSERT_EQ(step.substr(0, 6), "step =");
  EXPECT_GT(ParseNumber(step.substr(6)).value_or(0), 0) << step;

  // Continue goes on from the two points instead of starting again.
  const double firstError = state.EvaluationError;
  const std::vector<double> firstStart = recorder.FirstPoints();
  recorder.steps.clear();
  window.OnGo();
  EXPECT_EQ(recorder.steps.size(), 20u);
  EXPECT_NE(recorder.FirstPoints(), firstStart);
  EXPECT_LT(state.EvaluationError, firstError);
  EXPECT_NEAR(state.XValue, std::sqrt(2.0), 1e-9);
  EXPECT_EQ(Focus(), &view.goButton()) << "the error still falls";
}

TEST_F(SimplexWindowTest, SatisfiedAtTheStartMovesTheFocusToSave) {
  Load("X^2=4", "x0=2");
  window.OnGo();
  EXPECT_EQ(state.EvaluationError, 0);
  EXPECT_EQ(state.XValue, 2);
  EXPECT_EQ(Focus(), &view.saveButton());
}

TEST_F(SimplexWindowTest, ABatchThatKeepsTheErrorMovesTheFocusToSave) {
  // No real root: the search settles at x = 0 with error 1.
  Load("X^2=-1");
  window.OnGo();
  EXPECT_EQ(state.EvaluationError, 1);
  EXPECT_EQ(Focus(), &view.goButton()) << "nothing to compare the first batch with";
  window.OnGo();
  EXPECT_EQ(state.EvaluationError, 1);
  EXPECT_EQ(Focus(), &view.saveButton());
}

TEST_F(SimplexWindowTest, EditingAFieldStartsAfresh) {
  const struct {
    bool editX0;
    const char* text;
    std::vector<double> start;
  } cases[] = {
      {true, "3", {3, 3 + 7.0 / 97}},
      {false, "0.01", {0, 0.01}},
  };
  for (const auto& c : cases) {
    Load("X^2=2");
    window.OnGo();
    ASSERT_EQ(view.goButton().Caption(), "Continue");
    if (c.editX0) {
      view.startBox().SetText(c.text);
      window.OnStartChanged();
    } else {
      view.stepBox().SetText(c.text);
      window.OnStepChanged();
    }
    EXPECT_EQ(view.goButton().Caption(), "Go") << c.text;
    recorder.steps.clear();
    window.OnGo();
    EXPECT_THAT(recorder.FirstPoints(), Pointwise(DoubleNear(1e-13), c.start)) << c.text;
  }
}

TEST_F(SimplexWindowTest, WithoutAPersonUpToThreeBatchesRunFromTheOptionsStart) {
  const struct {
    const char* equation;
    const char* options;
    std::size_t steps;
    double root;
  } cases[] = {
      {"X^2=2", "", 60, std::sqrt(2.0)},
      {"X^2=4", "x0=2", 20, 2},  // error 0 after the first batch
      {"X^2=2", "X0 = -1, dx=0.5", 60, -std::sqrt(2.0)},
  };
  for (const auto& c : cases) {
    recorder.steps.clear();
    state.Mode = EvaluationMode::Solve;
    state.ExpressionInput = c.equation;
    const EquationOutcome outcome =
        SolveUnattended({state, flags, trace, evaluator, nullptr}, SearchStartOf(c.options));
    EXPECT_FALSE(outcome.failed) << c.equation;
    EXPECT_EQ(recorder.steps.size(), c.steps) << c.equation;
    EXPECT_NEAR(state.XValue, c.root, 1e-12) << c.equation;
  }
}

TEST(SearchStart, ReadBackAsTheWindowsBoxesHoldIt) {
  EXPECT_EQ(SearchStartOf("x0=0.1234567890123456789").x0, 0.123456789012346);
  EXPECT_EQ(SearchStartOf("DX=0").step, 0) << "a zero step is no step";
  EXPECT_EQ(SearchStartOf(" d X = 2e1").step, 20) << "blanks go before the name is looked for";
  EXPECT_EQ(SearchStartOf("x0=5").step, 0);
}

TEST_F(SimplexWindowTest, SaveKeepsTheResultAnyOtherCloseDropsIt) {
  const struct {
    const char* name;
    void (SimplexWindow::*close)();
    bool keeps;
  } cases[] = {
      {"Save", &SimplexWindow::OnSave, true},
      {"Cancel", &SimplexWindow::OnCancel, false},
      {"closed", &SimplexWindow::OnClosed, false},
  };
  for (const auto& c : cases) {
    InMemorySimplexWindow shown;
    SimplexWindow simplex(Parts(), shown);
    state.Mode = EvaluationMode::Solve;
    state.ExpressionInput = "X^2=2";
    simplex.Open("X^2=2", "");
    simplex.OnGo();
    const double result = state.XValue;
    const double error = state.EvaluationError;
    (simplex.*c.close)();
    simplex.OnClosed();  // the driver unloads the window after every close
    EXPECT_TRUE(simplex.Closed()) << c.name;
    if (c.keeps) {
      EXPECT_EQ(state.XValue, result) << c.name;
    } else {
      EXPECT_TRUE(IsNoValue(state.XValue)) << c.name;
    }
    EXPECT_EQ(state.EvaluationError, error) << c.name;
    EXPECT_EQ(shown.Closed(), c.close != &SimplexWindow::OnClosed) << c.name;
  }
}

TEST_F(SimplexWindowTest, EnterMovesOnAndIsSwallowed) {
  const struct {
    void (SimplexWindow::*press)(int&);
    int key;
    int keyAfter;
    const Control* focus;
  } cases[] = {
      {&SimplexWindow::OnStartKey, 13, 0, &view.stepBox()},
      {&SimplexWindow::OnStepKey, 13, 0, &view.goButton()},
      {&SimplexWindow::OnStartKey, '5', '5', &view.equationLabel()},
      {&SimplexWindow::OnStepKey, 10, 10, &view.equationLabel()},
  };
  for (const auto& c : cases) {
    view.equationLabel().SetFocus();  // a place the handlers never send the focus to
    int key = c.key;
    (window.*c.press)(key);
    EXPECT_EQ(key, c.keyAfter) << c.key;
    EXPECT_EQ(Focus(), c.focus) << c.key;
  }
}

TEST_F(SimplexWindowTest, ARunAwaySearchEndsWithNoValue) {
  // The error falls for ever as x grows, so every reflection goes twice as far.
  Load("1E200/X=0", "x0=1E98");
  window.OnGo();
  EXPECT_TRUE(IsNoValue(state.XValue));
  EXPECT_LT(recorder.steps.size(), 20u) << "the batch stops there";
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_FALSE(window.BatchFailed());
  EXPECT_EQ(view.goButton().Caption(), "Continue");
}

TEST_F(SimplexWindowTest, AFailingBatchIsReportedAndCanBeContinued) {
  const struct {
    const char* equation;
    const char* options;
    const char* message;
  } cases[] = {
      {"X!=6", "", "factorial error"},              // at the second starting point
      {"X^0.5=-1", "", "exponentiation error"},     // at the first step
      {"X^0.5=1", "x0=4", "exponentiation error"},  // at step 8, once x is below 0
  };
  for (const auto& c : cases) {
    platform.messages.clear();
    Load(c.equation, c.options);
    window.OnGo();
    EXPECT_TRUE(window.BatchFailed()) << c.equation;
    ASSERT_EQ(platform.messages.size(), 1u) << c.equation;
    EXPECT_EQ(platform.messages[0].text, c.message);
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(platform.messages[0].title, kProgramTitle);
    EXPECT_EQ(view.goButton().Caption(), "Continue") << c.equation;
    EXPECT_TRUE(view.goButton().Visible()) << c.equation;
    EXPECT_EQ(view.xLabel().Caption(), "") << "before step 10 no label is written";
  }
}

// A start that failed leaves a point never evaluated; Continue must not take it for a solution.
// A start that fails leaves no point to go on from: Continue and Save give no result, never a
// point whose error was not computed.
TEST_F(SimplexWindowTest, AFailedStartLeavesNoResult) {
  const struct {
    const char* equation;
    const char* options;
  } cases[] = {
      {"X!=6", ""},          // the second starting point fails
      {"X^0.5=1", "x0=-1"},  // the first one does
  };
  for (const auto& c : cases) {
    InMemorySimplexWindow shown;
    SimplexWindow simplex(Parts(), shown);
    state.Mode = EvaluationMode::Solve;
    state.ExpressionInput = c.equation;
    simplex.Open(c.equation, c.options);
    simplex.OnGo();
    ASSERT_TRUE(simplex.BatchFailed()) << c.equation;
    EXPECT_TRUE(IsNoValue(state.XValue)) << c.equation;
    simplex.OnGo();
    EXPECT_TRUE(IsNoValue(state.XValue)) << c.equation;
    simplex.OnSave();
    EXPECT_TRUE(IsNoValue(state.XValue)) << c.equation;
  }
}

// After a failure later in a batch the result is the better point with its own error.
TEST_F(SimplexWindowTest, AFailureLaterInABatchKeepsTheBetterPoint) {
  InMemorySimplexWindow shown;
  SimplexWindow simplex(Parts(), shown);
  state.Mode = EvaluationMode::Solve;
  state.ExpressionInput = "X^0.5=1";
  simplex.Open("X^0.5=1", "x0=4");
  simplex.OnGo();
  ASSERT_TRUE(simplex.BatchFailed());
  const double result = state.XValue;
  const double error = state.EvaluationError;
  ASSERT_FALSE(IsNoValue(result));
  EXPECT_GE(result, 0) << "not the negative trial value that failed";
  evaluator.EvaluateExpression();
  EXPECT_DOUBLE_EQ(state.EvaluationError, error);
}

TEST_F(SimplexWindowTest, SaveBeforeAnySearchGivesNoResult) {
  InMemorySimplexWindow shown;
  SimplexWindow simplex(Parts(), shown);
  state.XValue = 2;
  simplex.Open("X^2=2", "");
  simplex.OnSave();
  EXPECT_TRUE(IsNoValue(state.XValue));
}

}  // namespace
}  // namespace torvane
