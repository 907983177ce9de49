#pragma once
// The residual of the prepared equation at any x, with its sign: (lhs) - (rhs) as the evaluator
// computes it in solve mode. What those evaluations change in the shared state (x, its error,
// the simplex step) is put back when this object goes.

#include <optional>

#include "engine/EvaluationIO.h"

namespace torvane {

class Evaluator;

class EquationResidual {
 public:
  EquationResidual(EvaluationIO& io, Evaluator& evaluator);
  ~EquationResidual();
  EquationResidual(const EquationResidual&) = delete;
  EquationResidual& operator=(const EquationResidual&) = delete;

  // Nothing when the equation cannot be evaluated at x.
  std::optional<double> operator()(double x);

 private:
  EvaluationIO& io_;
  Evaluator& evaluator_;
  double savedX_;
  double savedError_;
  double savedStep_;
};

}  // namespace torvane
