/*
 * Checks how a failed calculation is worded and classified. A failure with a message of its own
 * reports that message; otherwise it reports the step given to SetStep, and with an empty step a
 * generic sentence that names the fault. FailureOf maps standard exceptions to such failures and
 * keeps the kind of one that already is a CalculationFailure.
 */
#include "engine/CalculationFailure.h"

#include <gtest/gtest.h>

#include <new>

namespace torvane {
namespace {

TEST(CalculationFailure, ReportIsTheMessageTheNamedStepOrTheGenericText) {
  struct Case {
    CalculationFailure failure;
    const char* step;
    const char* shown;
  };
  const Case cases[] = {
      {CalculationFailure(Fault::DivisionByZero), "divide error", "divide error"},
      {CalculationFailure(Fault::OperatorNotAllowed, "*"), "", "Operator * not allowed"},
      // A message stands as it is, even when it happened inside a named step.
      {CalculationFailure(Fault::AtomicNumberNotFound, "Xy"), "log error",
       "Atomic number for Xy not found."},
      {CalculationFailure(Fault::UnmatchedClosing), "",
       "Can't evaluate this expression: unmatched closing parenthesis"},
      {CalculationFailure(Fault::ConstantRefersToItself, "<A>"), "",
       "Can't evaluate this expression: constant <A> refers to itself"},
  };
  for (const Case& c : cases) {
    // The cases are const and SetStep changes the failure, so each one is copied first.
    CalculationFailure failure = c.failure;
    failure.SetStep(c.step);
    EXPECT_EQ(failure.Report(), c.shown) << c.step;
  }
}

TEST(FailureOf, OtherFaultsBecomeFailuresOfTheirKind) {
  EXPECT_EQ(FailureOf(std::bad_alloc()).Kind(), Fault::OutOfMemory);
  EXPECT_EQ(FailureOf(std::out_of_range("at")).Kind(), Fault::IndexOutOfRange);
  // Here the exception's own what() text has to survive as the failure's text.
  EXPECT_EQ(FailureOf(std::runtime_error("odd")).Text(), "odd");
  EXPECT_EQ(FailureOf(CalculationFailure(Fault::ZeroWhole)).Kind(), Fault::ZeroWhole);
}

}  // namespace
}  // namespace torvane
