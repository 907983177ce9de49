/*
 * Moves two trial points towards the X with the smallest evaluation error. Each trial passes
 * through io_: a candidate goes into XValue, Evaluate runs the expression, and the error is read
 * back from EvaluationError. RunBatch goes on from the points the previous batch left unless a
 * fresh start was requested. Settle comes last and hands the end of the search to SettleRoot.
 */
#include "simplex/SimplexSearch.h"

#include <cmath>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "engine/DebugSink.h"
#include "engine/Evaluator.h"
#include "engine/NumberText.h"
#include "simplex/EquationResidual.h"

namespace torvane {
namespace {

// A step this large or larger counts as not given.
constexpr double kStepNotGiven = 1E+20;
constexpr double kStepFromStart = 97;
constexpr double kDefaultStep = 0.97531;

}  // namespace

void SimplexSearch::Evaluate() {
  evaluator_.EvaluateExpression();
  // Strictly less, so the first of equally good points is kept; an evaluation that throws leaves
  // the best point as it was.
  if (io_.EvaluationError < bestError_) {
    bestError_ = io_.EvaluationError;
    bestX_ = io_.XValue;
  }
}

void SimplexSearch::SwapIfBetter() {
  if (e1_ < e2_) {
    std::swap(x1_, x2_);
    std::swap(e1_, e2_);
  }
}

void SimplexSearch::StartAfresh() {
  iteration_ = 0;
  lastBatchError_ = kSearchLimit;
  io_.XValue = startX_;
  io_.SimplexStep = startStep_ == 0 ? kSearchLimit : startStep_;
  bestX_.reset();
  bestError_ = kSearchLimit;
  startResidual_.reset();
  // The first evaluation usually shrinks the step to the residual at the start divided by 97.
  Evaluate();
  startResidual_ = evaluator_.FirstValue();
  x1_ = io_.XValue;
  e1_ = io_.EvaluationError;
  // With x = 194 and no step given, the step becomes 194 / 97 = 2. At x = 0 this yields 0, and the
  // default step then keeps the two points apart.
  if (io_.SimplexStep >= kStepNotGiven) io_.SimplexStep = io_.XValue / kStepFromStart;
  if (io_.SimplexStep == 0) io_.SimplexStep = kDefaultStep;
  io_.XValue = RequireFinite(io_.XValue + io_.SimplexStep);
  Evaluate();
  x2_ = io_.XValue;
  e2_ = io_.EvaluationError;
  SwapIfBetter();
}

void SimplexSearch::TraceStep(double e) const {
  if (!trace_.Tracing()) return;
  trace_.Trace->WriteLine("#5,x: " + GeneralNumberText(x1_) + " " + GeneralNumberText(x2_) + " " +
                          GeneralNumberText(io_.XValue));
  trace_.Trace->WriteLine("#5,e: " + GeneralNumberText(e1_) + " " + GeneralNumberText(e2_) + " " +
                          GeneralNumberText(e));
}

SimplexSearch::BatchOutcome SimplexSearch::RunBatch(const Progress& progress) {
  BatchOutcome outcome;
  try {
    if (iteration_ == -1) StartAfresh();
    iteration_ = 0;
    while (iteration_ != kBatchSize && !IsNoValue(io_.XValue)) {
      // The worse point reflected through the better one.
      io_.XValue = RequireFinite(x2_ + (x2_ - x1_));
      Evaluate();
      const double e = io_.EvaluationError;
      TraceStep(e);
      if (e <= e2_) {
        // The new point becomes the better one while point 1 stays: the next step goes twice
        // as far.
        x2_ = io_.XValue;
        e2_ = e;
      } else if (e >= e1_) {
        // Worse than both points: the midpoint replaces point 1 whatever its error, which halves
        // the distance, and the swap restores the order.
        io_.XValue = (x1_ + x2_) / 2;
        Evaluate();
        x1_ = io_.XValue;
        e1_ = io_.EvaluationError;
        SwapIfBetter();
      } else {
        // Between the two errors: the distance stays the same, but the next reflection goes the
        // other way.
        x1_ = io_.XValue;
        e1_ = e;
      }
      ++iteration_;
      if (iteration_ % 10 == 0 && progress) progress(x2_, e2_, std::fabs(x2_ - x1_));
      if (std::fabs(io_.XValue) >= kSearchLimit) io_.XValue = kNoValue;  // a run-away search
    }
    // An accepted run-away point has e2_ equal to this error, so its kNoValue stays for Settle to
    // see.
    if (e2_ < io_.EvaluationError) {
      io_.EvaluationError = e2_;
      io_.XValue = x2_;
    }
    outcome.converged =
        io_.EvaluationError == 0 || io_.EvaluationError == lastBatchError_ || x1_ == x2_;
    lastBatchError_ = io_.EvaluationError;
  } catch (const std::exception& fault) {
    outcome.failure = FailureOf(fault);
  }
  return outcome;
}

std::optional<SettledRoot> SimplexSearch::Settle(bool endedByFailure) {
  const bool ranAway = !endedByFailure && IsNoValue(io_.XValue);
  const SearchEnd end{endedByFailure || ranAway ? bestX_ : std::optional<double>(io_.XValue),
                      startResidual_, ranAway};
  EquationResidual residual(io_, evaluator_);  // puts back what its evaluations change
  return SettleRoot(std::ref(residual), end);
}

}  // namespace torvane
