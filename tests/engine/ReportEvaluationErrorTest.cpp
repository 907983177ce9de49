/*
 * Checks how a failed evaluation becomes text for the user. A step name already in ErrorMessage is
 * shown as it is; otherwise the text comes from the failure and is stored in ErrorMessage too. The
 * fake platform records each message box, so the tests can compare what was shown with what was
 * stored. Other exceptions are first turned into calculation failures by FailureOf.
 */
#include "engine/ReportEvaluationError.h"

#include <gtest/gtest.h>

#include <new>

#include "support/FakePlatform.h"

namespace torvane {
namespace {

using testing_support::FakePlatform;

class ReportEvaluationErrorTest : public testing::Test {
 protected:
  void Report(const CalculationFailure& failure) {
    ReportEvaluationError(io, flags, trace, &platform, failure);
  }

  EvaluationIO io;
  RunFlags flags;
  TraceSettings trace;
  FakePlatform platform;
};

TEST_F(ReportEvaluationErrorTest, ShowsTheNamedStep) {
  // Set before the report, this text wins over the description that the division failure would
  // supply itself.
  io.ErrorMessage = "divide error";
  Report(CalculationFailure(Fault::DivisionByZero));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "divide error");
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(platform.messages[0].title, "Velquor");
}

TEST_F(ReportEvaluationErrorTest, MessagesStandAsTheyAreDescriptionsFollowTheGenericText) {
  struct Case {
    CalculationFailure failure;
    const char* shown;
  };
  const Case cases[] = {
      {CalculationFailure(Fault::OperatorNotAllowed, "*"), "Operator * not allowed"},
      {CalculationFailure(Fault::AtomicNumberNotFound, "Xy"), "Atomic number for Xy not found."},
      {CalculationFailure(Fault::UnmatchedClosing),
       "Can't evaluate this expression: unmatched closing parenthesis"},
      {CalculationFailure(Fault::ConstantRefersToItself, "<A>"),
       "Can't evaluate this expression: constant <A> refers to itself"},
  };
  for (const Case& c : cases) {
    // Without this reset the text stored by the previous case would count as a named step and be
    // shown again.
    io.ErrorMessage.clear();
    platform.messages.clear();
    Report(c.failure);
    EXPECT_EQ(io.ErrorMessage, c.shown);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, c.shown);
  }
}

// Quiet mode suppresses only the message box; callers can still read the reason from ErrorMessage.
TEST_F(ReportEvaluationErrorTest, QuietModeShowsNothingButKeepsTheText) {
  flags.QuietMode = true;
  Report(CalculationFailure(Fault::Overflow));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(io.ErrorMessage, "Can't evaluate this expression: overflow");
}

// Standard exceptions map to a matching kind, while a plain runtime_error keeps its own text, here
// "odd".
TEST(FailureOf, OtherFaultsBecomeFailuresOfTheirKind) {
  EXPECT_EQ(FailureOf(std::bad_alloc()).Kind(), Fault::OutOfMemory);
  EXPECT_EQ(FailureOf(std::out_of_range("at")).Kind(), Fault::IndexOutOfRange);
  EXPECT_EQ(FailureOf(std::runtime_error("odd")).Text(), "odd");
  EXPECT_EQ(FailureOf(CalculationFailure(Fault::ZeroWhole)).Kind(), Fault::ZeroWhole);
}

class ThrowingPlatform : public FakePlatform {
 public:
  void ShowMessage(std::string_view, MessageIcon, std::string_view) override {
    throw std::runtime_error("display gone");
  }
};

// Reporting is the last stop for a failure, so neither a display that throws nor a null platform
// may let an exception out.
TEST(ReportEvaluationError, NeverFails) {
  EvaluationIO io;
  RunFlags flags;
  TraceSettings trace;
  ThrowingPlatform platform;
  const CalculationFailure failure(Fault::Overflow);
  EXPECT_NO_THROW(ReportEvaluationError(io, flags, trace, &platform, failure));
  EXPECT_NO_THROW(ReportEvaluationError(io, flags, trace, nullptr, failure));
}

}  // namespace
}  // namespace torvane
