#pragma once
// Solves the driver's equations with the Simplex Calculation window: loaded for every equation,
// shown modally only when the user runs the search (Quick Simplex off, not in batch mode).

#include <functional>
#include <memory>

#include "calculation/EquationSolver.h"
#include "simplex/SimplexWindow.h"

namespace torvane {

class SimplexWindowView;

class SimplexSolver : public EquationSolver {
 public:
  // Makes the view of each window opened; without one the window lives in memory only.
  using ViewFactory = std::function<std::unique_ptr<SimplexWindowView>()>;

  SimplexSolver(const SimplexParts& parts, ViewFactory views)
      : parts_(parts), views_(std::move(views)) {}

  bool SolveWithSimplex(std::string_view formulaText, std::string_view optionsText) override;

 private:
  SimplexParts parts_;
  ViewFactory views_;
};

}  // namespace torvane
