#pragma once
// The one-dimensional simplex search for the X at which an equation's two sides are equal: two
// trial points, the worse one reflected through the better one, the step growing while that
// improves and halved when it does not, in batches of 20 steps. It knows nothing of the window
// that shows it. Its end can be settled to a true root (or to none) afterwards.

#include <functional>
#include <optional>

#include "engine/CalculationFailure.h"
#include "engine/EvaluationIO.h"
#include "engine/TraceSettings.h"
#include "simplex/RootSettling.h"

namespace torvane {

class Evaluator;

// How far the search may go: a point this large is taken for a search that runs away, and an
// error this large for a point not evaluated (the worst there is).
inline constexpr double kSearchLimit = 9.9E+99;

class SimplexSearch {
 public:
  static constexpr int kBatchSize = 20;

  SimplexSearch(EvaluationIO& io, const TraceSettings& trace, Evaluator& evaluator)
      : io_(io), trace_(trace), evaluator_(evaluator) {}

  // Where the search stands every ten steps: the better point, its error, the points' distance.
  using Progress = std::function<void(double x, double error, double step)>;

  struct BatchOutcome {
    // The evaluation failure that ended the batch, when one did; the points keep their values.
    std::optional<CalculationFailure> failure;
    // The error is 0, the same as after the previous batch, or the two points met.
    bool converged = false;
  };

  // The next batch starts afresh, from the start set then.
  void RequestFreshStart() { iteration_ = -1; }
  bool StartsAfresh() const { return iteration_ == -1; }
  // Settles where the search stopped (XValue; the best point evaluated when a failure ended it
  // or it ran away) to a root of the equation, or nothing when there is none.
  std::optional<SettledRoot> Settle(bool endedByFailure);
  // Where a fresh start begins: x0 and the initial step (0 = not given).
  void SetStart(double x0, double step) {
    startX_ = x0;
    startStep_ = step;
  }
  // One batch; the result (the better of the last point tried and point 2) is left in XValue
  // and EvaluationError.
  BatchOutcome RunBatch(const Progress& progress = {});

  double BetterError() const { return e2_; }
  // The better point, NoValue while no point was evaluated.
  double BetterResult() const { return e2_ == kSearchLimit ? kNoValue : x2_; }

 private:
  void StartAfresh();
  void Evaluate();
  void SwapIfBetter();
  void TraceStep(double e) const;

  EvaluationIO& io_;
  const TraceSettings& trace_;
  Evaluator& evaluator_;

  int iteration_ = -1;  // steps done in this batch; -1 asks for a fresh start
  double startX_ = 0, startStep_ = 0;
  // A point not yet evaluated has the worst error there is, so that after a failed start it
  // never passes for a solution with error 0.
  double x1_ = 0, e1_ = kSearchLimit;  // the worse point and its error
  double x2_ = 0, e2_ = kSearchLimit;  // the better point and its error
  double lastBatchError_ = kSearchLimit;
  // What settling starts from: the best point evaluated since the fresh start, and f(x0).
  std::optional<double> bestX_;
  double bestError_ = kSearchLimit;
  std::optional<double> startResidual_;
};

}  // namespace torvane
