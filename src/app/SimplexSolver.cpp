/*
 * Solves an equation either unattended or in a modal window where a person runs the search.
 */
#include "app/SimplexSolver.h"

#include "app/SimplexWindow.h"
#include "config/Options.h"
#include "forms/InMemorySimplexWindow.h"
#include "forms/PlatformServices.h"
#include "simplex/UnattendedSolve.h"

namespace torvane {

EquationOutcome SimplexSolver::Solve(const EquationContext& context, std::string_view formulaText,
                                     std::string_view optionsText) {
  if (context.flags.BatchMode || options_.QuickSimplex || platform_ == nullptr) {
    return SolveUnattended(context, SearchStartOf(optionsText));
  }
  std::unique_ptr<SimplexWindowView> view =
      views_ ? views_() : std::make_unique<InMemorySimplexWindow>();
  // The window writes its result into context.io; the outcome returned at the end tells only
  // whether the last batch failed.
  SimplexWindow simplex({context.io, context.trace, context.evaluator, context.dialogs}, *view);
  view->SetEvents(&simplex);
  simplex.Open(formulaText, optionsText);
  platform_->SetBusyCursor(false);
  platform_->ShowModal(simplex);
  simplex.OnClosed();
  // simplex is destroyed before view, which must not keep a pointer to it.
  view->SetEvents(nullptr);
  return {simplex.BatchFailed(), std::nullopt};
}

}  // namespace torvane
