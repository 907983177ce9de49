#pragma once
// The evaluator's interface variables: what its callers (the driver, the preparation and the
// simplex search) hand it and read back.

#include <cmath>
#include <limits>
#include <string>

namespace torvane {

// Stands for "no result" (a cancelled, failed or run-away equation): no number, so that no
// calculation can produce it and no one can type it.
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
inline bool IsNoValue(double x) {
  return std::isnan(x);
}

enum class EvaluationMode { Direct, Solve };

struct EvaluationIO {
  std::string ExpressionInput;
  // The statement's expression as preparation rewrites it; the evaluator then consumes it.
  std::string ExpressionText;
  EvaluationMode Mode = EvaluationMode::Direct;
  double XValue = 0;
  double EvaluationError = 0;
  double SimplexStep = 0;
};

}  // namespace torvane
