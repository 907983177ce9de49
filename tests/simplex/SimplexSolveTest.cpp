// Equations solved through the whole entry-line road: the driver hands the statement to the
// simplex window and stores what it leaves in XValue.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SimplexWindow.h"
#include "engine/DebugSink.h"
#include "engine/Evaluator.h"
#include "engine/NumberText.h"
#include "support/SessionFixture.h"

namespace torvane {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing_support::kSmallAtomicWeights;
using testing_support::SessionFixture;

// The search's step lines; the first shows the two points it started from.
class StartRecorder : public DebugSink {
 public:
  void WriteLine(std::string_view line) override {
    if (line.substr(0, 5) == "#5,x:") lines.emplace_back(line);
  }
  std::vector<std::string> lines;
};

class SimplexSolveTest : public testing::Test {
 protected:
  SimplexSolveTest() : fixture(kSmallAtomicWeights) {}

  Session& session() { return *fixture.session; }

  // The simplex window is shown, and driven by the test.
  void Interactive(std::function<void(SimplexWindow&)> drive) {
    session().options.QuickSimplex = false;
    session().state.flags.BatchMode = false;
    fixture.platform.onShowModal = [this, drive](ModalWindow& window) {
      busyWhileShown = fixture.platform.busyCursor;
      drive(static_cast<SimplexWindow&>(window));
    };
  }

  SessionFixture fixture;
  bool busyWhileShown = true;
};

const double kRootOfTwo = std::sqrt(2.0);

TEST_F(SimplexSolveTest, QuickSimplexSolvesWithoutTheWindow) {
  ASSERT_TRUE(session().options.QuickSimplex) << "on at every start";
  fixture.Run("X^2=2");
  EXPECT_EQ(fixture.platform.modalShows, 0);
  ASSERT_EQ(fixture.MemoryLines().size(), 1u);
  EXPECT_THAT(fixture.MemoryLines()[0], EndsWith("\tX^2=2"));
  EXPECT_NEAR(session().state.memories.Value(1), kRootOfTwo, 1e-14);
  EXPECT_TRUE(fixture.platform.messages.empty());
}

TEST_F(SimplexSolveTest, OptionsAfterTheCommaSteerTheSearch) {
  const struct {
    const char* line;
    int memory;
    const char* formula;
    double root;
  } cases[] = {
      {"x^2=2, x0=1.5, dx=0.1", 1, "x^2=2, x0=1.5, dx=0.1", kRootOfTwo},
      {"x^2=2, x0=-5", 1, "x^2=2, x0=-5", -kRootOfTwo},
      // After the first statement the entry line holds its result, not the options.
      {"1+1; x^2=2, x0=-5", 2, "x^2=2, x0=-5", -kRootOfTwo},
      {"x^2=2, X0 = -5 |the negative root", 1, "x^2=2, X0 = -5 |the negative root", -kRootOfTwo},
  };
  for (const auto& c : cases) {
    SessionFixture run(kSmallAtomicWeights);
    run.Run(c.line);
    ASSERT_GE(run.MemoryLines().size(), static_cast<std::size_t>(c.memory)) << c.line;
    EXPECT_THAT(run.MemoryLines()[c.memory - 1], EndsWith(std::string("\t") + c.formula));
    EXPECT_NEAR(run.session->state.memories.Value(c.memory), c.root, 1e-12) << c.line;
    EXPECT_TRUE(run.platform.messages.empty()) << c.line;
  }
}

TEST_F(SimplexSolveTest, TheStepOptionReachesTheSearch) {
  StartRecorder recorder;
  session().state.trace.Trace = &recorder;
  session().state.trace.TraceOn = true;
  fixture.Run("x^2=2, x0=1.5, dx=0.1");
  ASSERT_FALSE(recorder.lines.empty());
  // Start 1.5 and step 0.1: the worse point 1.6, the better 1.5, reflected to 1.4.
  EXPECT_EQ(recorder.lines[0], "#5,x: 1.6 1.5 1.4");
}

// A failure that ended the search stands when settling finds no root; it is reported with its
// own text, not with that of settling's last evaluation.
TEST_F(SimplexSolveTest, AFailedEquationIsReportedOnceAndStoresNothing) {
  const struct {
    const char* line;
    bool quick;
    bool batch;
    const char* message;
  } cases[] = {
      {"x!=0.5", true, false, "factorial error"},
      {"x!=0.5", false, true, "factorial error"},
      {"X^0.5=-1", true, false, "exponentiation error"},
      {"*x=2", false, true, "Operator * not allowed"},  // no point evaluates at all
      {"X^2=-1", true, false, "no solution found"},
      {"0*X=1", false, true, "no solution found"},
      {"1/(x-1)=0", true, false, "no solution found"},  // a pole is no root
  };
  for (const auto& c : cases) {
    SessionFixture run(kSmallAtomicWeights);
    run.session->options.QuickSimplex = c.quick;
    run.session->state.flags.BatchMode = c.batch;
    const RunResult outcome = run.Run(c.line);
    EXPECT_THAT(run.platform.MessageTexts(), ElementsAre(c.message)) << c.line;
    EXPECT_THAT(run.MemoryLines(), IsEmpty()) << c.line;
    EXPECT_TRUE(IsNoValue(run.session->state.io.XValue)) << c.line;
    EXPECT_TRUE(outcome.equationFailed) << c.line;
    EXPECT_EQ(run.platform.modalShows, 0) << c.line;
  }
}

TEST_F(SimplexSolveTest, ARunAwaySearchWithoutARootFailsTheEquation) {
  fixture.Run("5");
  const RunResult outcome = fixture.Run("1E200/X=0, x0=1E98");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 5\t5"));
  EXPECT_EQ(fixture.window.resultLabel().Caption(), "5");
  EXPECT_THAT(fixture.platform.MessageTexts(), ElementsAre("no solution found"));
  EXPECT_TRUE(outcome.equationFailed);
}

// Where the search stops short of the root, or a trial point fails on the way, the stored
// answer is the root itself, and err is the residual there.
TEST_F(SimplexSolveTest, UnattendedTheAnswerSolvesTheEquation) {
  const struct {
    const char* line;
    double root;
  } cases[] = {
      {"X*(3*X)^3=2.79E-39", std::pow(2.79E-39 / 27, 0.25)},
      {"X^2=1E-30", 1E-15},
      {"-LOG(X)=12", 1E-12},
      {"LN(X)=-50", std::exp(-50.0)},
      {"LOG(X)=-20", 1E-20},
      {"(2*X)^2*X=6E-51", std::cbrt(1.5E-51)},
      {"X^2/(0.1-X)=1.8E-5", (std::sqrt(1.8E-5 * 1.8E-5 + 4 * 1.8E-6) - 1.8E-5) / 2},
      {"EXP(X)=305182", std::log(305182.0)},  // EXP overflows at the search's second point
      {"x!=6", 3},                            // the factorial fails between whole numbers
      {"X^0.5=1, x0=4", 1},                   // fails once the search goes below 0
      {"X^2=2", kRootOfTwo},
  };
  for (const auto& c : cases) {
    SessionFixture run(kSmallAtomicWeights);
    const RunResult outcome = run.Run(c.line);
    EXPECT_TRUE(run.platform.messages.empty()) << c.line;
    EXPECT_FALSE(outcome.equationFailed) << c.line;
    ASSERT_EQ(run.MemoryLines().size(), 1u) << c.line;
    const double root = run.session->state.memories.Value(1);
    EXPECT_NEAR(root, c.root, 1E-13 * c.root) << c.line;
    // err is what the equation evaluates to at the answer.
    const double shownError = run.session->state.io.EvaluationError;
    run.session->state.io.XValue = root;
    run.session->state.evaluator.EvaluateExpression();
    EXPECT_EQ(shownError, run.session->state.io.EvaluationError) << c.line;
    EXPECT_EQ(run.window.errorLabel().Caption(), GeneralNumberText(shownError)) << c.line;
    EXPECT_EQ(outcome.report, "") << c.line;
  }
}

TEST_F(SimplexSolveTest, AfterAnEquationWithoutSolutionTheLineGoesOn) {
  const RunResult outcome = fixture.Run("X^2=-1;2+2");
  EXPECT_THAT(fixture.platform.MessageTexts(), ElementsAre("no solution found"));
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre(EndsWith("\t2+2"), EndsWith("\tX^2=-1;2+2")));
  EXPECT_EQ(session().state.memories.Value(2), 4);
  EXPECT_TRUE(outcome.equationFailed);
  EXPECT_FALSE(outcome.failure.has_value());
}

// With the window shown the user judges err: its result is the search's own, not settled.
TEST_F(SimplexSolveTest, TheShownWindowKeepsTheSearchsResult) {
  Interactive([](SimplexWindow& w) {
    w.OnGo();
    w.OnSave();
  });
  fixture.Run("X^2=-1");
  EXPECT_TRUE(fixture.platform.messages.empty());
  ASSERT_EQ(fixture.MemoryLines().size(), 1u);
  EXPECT_DOUBLE_EQ(session().state.io.EvaluationError,
                   1 + std::pow(session().state.memories.Value(1), 2));
}

TEST_F(SimplexSolveTest, TheShownWindowStoresOnlyWhatIsSaved) {
  const struct {
    const char* name;
    void (*drive)(SimplexWindow&);
    bool stores;
  } cases[] = {
      {"Go, Save",
       [](SimplexWindow& w) {
         w.OnGo();
         w.OnSave();
       },
       true},
      {"Go, Continue, Save",
       [](SimplexWindow& w) {
         w.OnGo();
         w.OnGo();
         w.OnSave();
       },
       true},
      {"Go, Cancel",
       [](SimplexWindow& w) {
         w.OnGo();
         w.OnCancel();
       },
       false},
      {"Go, then closed", [](SimplexWindow& w) { w.OnGo(); }, false},
  };
  for (const auto& c : cases) {
    SessionFixture run(kSmallAtomicWeights);
    run.session->options.QuickSimplex = false;
    bool busy = true;
    double saved = 0;
    run.platform.onShowModal = [&](ModalWindow& window) {
      busy = run.platform.busyCursor;
      c.drive(static_cast<SimplexWindow&>(window));
      saved = run.session->state.io.XValue;
    };
    run.Run("X^2=2");
    EXPECT_EQ(run.platform.modalShows, 1) << c.name;
    EXPECT_FALSE(busy) << c.name << ": the normal cursor while the window is shown";
    if (c.stores) {
      ASSERT_EQ(run.MemoryLines().size(), 1u) << c.name;
      EXPECT_EQ(run.session->state.memories.Value(1), saved) << c.name;
      EXPECT_NEAR(saved, kRootOfTwo, 1e-4) << c.name;
    } else {
      EXPECT_THAT(run.MemoryLines(), IsEmpty()) << c.name;
    }
  }
}

TEST_F(SimplexSolveTest, AFailureInTheShownWindowIsReportedThere) {
  bool failed = false;
  Interactive([&](SimplexWindow& w) {
    w.OnGo();
    failed = w.BatchFailed();
    w.OnCancel();
  });
  const RunResult outcome = fixture.Run("x!=6");
  EXPECT_TRUE(failed);
  EXPECT_FALSE(busyWhileShown);
  EXPECT_THAT(fixture.platform.MessageTexts(), ElementsAre("factorial error"));
  EXPECT_THAT(fixture.MemoryLines(), IsEmpty());
  EXPECT_FALSE(outcome.failure.has_value()) << "the window reported it; the line goes on";
}

// The equations among the worked examples, from x0 = 0, with the roots their descriptions give.
TEST(SimplexWorkedExamples, SolveToTheDescribedRoots) {
  const std::string database = std::string(kSmallAtomicWeights) +
                               "[Constants]\nGases=\n"
                               "[Constants-Gases]\nRATM=0.082057366081\n";
  const struct {
    const char* entry;
    double root;
  } cases[] = {
      {"X^2=1.8E-10", 1.342E-5},
      {"X*(2*X)^2=3.9E-11", 2.136E-4},
      {"(2*X)^2/(0.10-X)=4.6E-3", 0.01016},
      {"2*X/(1.00-X)=SQRT(50.5)", 0.7804},
      {"4.76+LOG(X)=5.00", 1.738},
      {"X^2/(0.10-X)=1.8E-5", 1.333E-3},
      {"2.0*10.0=0.50*<RATM>*X", 487.5},
  };
  for (const auto& c : cases) {
    SessionFixture run(database);
    run.Run(c.entry);
    EXPECT_TRUE(run.platform.messages.empty()) << c.entry;
    const std::vector<std::string> lines = run.MemoryLines();
    ASSERT_FALSE(lines.empty()) << c.entry;
    EXPECT_THAT(lines.back(), EndsWith(std::string("\t") + c.entry));
    // The descriptions give four significant digits.
    EXPECT_THAT(run.session->state.memories.Value(run.session->state.memories.MemoryCount()),
                DoubleNear(c.root, 5e-4 * c.root))
        << c.entry;
  }
}

}  // namespace
}  // namespace torvane
