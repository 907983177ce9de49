#pragma once
// Solves the calculator's equations: unattended (a batch run, or Quick Simplex on) by the search
// settled to a root, otherwise in the Simplex Calculation window that the person runs.

#include <functional>
#include <memory>

#include "calculation/EquationSolver.h"

namespace torvane {

class PlatformServices;
class SimplexWindowView;
struct Options;

class SimplexSolver : public EquationSolver {
 public:
  // Makes the view of each window opened; without one the window lives in memory only.
  using ViewFactory = std::function<std::unique_ptr<SimplexWindowView>()>;

  // Without a platform no window is ever shown: every equation is solved unattended.
  SimplexSolver(const Options& options, PlatformServices* platform, ViewFactory views = {})
      : options_(options), platform_(platform), views_(std::move(views)) {}

  EquationOutcome Solve(const EquationContext& context, std::string_view formulaText,
                        std::string_view optionsText) override;

 private:
  const Options& options_;
  PlatformServices* platform_;
  ViewFactory views_;
};

}  // namespace torvane
