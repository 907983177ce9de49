#pragma once
// Solves an equation in X for the calculator: the simplex search, settled to a root when no one
// watches it, or in its window when a person runs it.

#include <optional>
#include <string_view>

#include "engine/CalculationFailure.h"
#include "engine/EvaluationIO.h"
#include "engine/Evaluator.h"
#include "engine/RunFlags.h"
#include "engine/TraceSettings.h"

namespace torvane {

class CalculationDialogs;

// The parts of a calculation's state an equation is solved with.
struct EquationContext {
  EvaluationIO& io;  // ExpressionInput holds the equation; XValue and EvaluationError the answer
  const RunFlags& flags;
  const TraceSettings& trace;
  Evaluator& evaluator;
  CalculationDialogs* dialogs;  // where the window reports its failures; none: nothing is shown
};

struct EquationOutcome {
  bool failed = false;  // no solution (XValue is NoValue), or the search ended with a failure
  // What the calculator reports for it; empty when the window reported its failures itself.
  std::optional<CalculationFailure> report;
};

class EquationSolver {
 public:
  virtual ~EquationSolver() = default;
  // Solves the equation; the result is left in XValue (NoValue for none) and EvaluationError.
  // formulaText is what the person sees being solved; optionsText holds the search options
  // ("x0=", "dx="). A person watches the search unless the run is a batch or quick simplex is
  // on.
  virtual EquationOutcome Solve(const EquationContext& context, std::string_view formulaText,
                                std::string_view optionsText) = 0;
};

}  // namespace torvane
