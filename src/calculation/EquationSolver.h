#pragma once
// Solves the prepared equation in X for the driver (the simplex search and its window).

#include <string_view>

namespace torvane {

class EquationSolver {
 public:
  virtual ~EquationSolver() = default;
  // Solves the equation in ExpressionInput; the result is left in XValue (NoValue for none) and
  // EvaluationError. formulaText is what the user sees being solved; optionsText holds the
  // search options ("x0=", "dx="). Returns false when the equation failed (already reported).
  virtual bool SolveWithSimplex(std::string_view formulaText, std::string_view optionsText) = 0;
};

}  // namespace torvane
