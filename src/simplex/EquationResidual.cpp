/*
 * Evaluates the equation by writing x into the shared state and reading back the first value;
 * construction saves that state and destruction restores it.
 */
#include "simplex/EquationResidual.h"

#include <cmath>
#include <exception>

#include "engine/Evaluator.h"

namespace torvane {

EquationResidual::EquationResidual(EvaluationIO& io, Evaluator& evaluator)
    : io_(io),
      evaluator_(evaluator),
      savedX_(io.XValue),
      savedError_(io.EvaluationError),
      savedStep_(io.SimplexStep) {}

EquationResidual::~EquationResidual() {
  io_.XValue = savedX_;
  io_.EvaluationError = savedError_;
  io_.SimplexStep = savedStep_;
}

std::optional<double> EquationResidual::operator()(double x) {
  io_.XValue = x;
  try {
    evaluator_.EvaluateExpression();
  } catch (const std::exception&) {
    // XValue keeps the failed x until the next call or the destructor.
    return std::nullopt;
  }
  const double residual = evaluator_.FirstValue();
  // Infinities and NaN count as failures too.
  if (!std::isfinite(residual)) return std::nullopt;
  return residual;
}

}  // namespace torvane
