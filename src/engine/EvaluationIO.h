#pragma once
// The evaluator's interface variables: what its callers (the driver, the preparation and the
// simplex search) hand it and read back.

#include <string>

namespace torvane {

// Stands for "no result" (a cancelled or run-away equation).
inline constexpr double kNoValue = 9.9E+99;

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
