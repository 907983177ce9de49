/*
 * Runs one equation through a fresh view and window: unattended, Form_Load does the whole search;
 * otherwise the modal window does, and Form_Unload then settles an unsaved close.
 */
#include "simplex/SimplexSolver.h"

#include "config/Options.h"
#include "forms/MemorySimplexWindow.h"

namespace torvane {

bool SimplexSolver::SolveWithSimplex(std::string_view formulaText, std::string_view optionsText) {
  std::unique_ptr<SimplexWindowView> view =
      views_ ? views_() : std::make_unique<MemorySimplexWindow>();
  SimplexWindow simplex(parts_, *view);
  view->SetEvents(&simplex);
  simplex.Form_Load(formulaText, optionsText);
  if (!parts_.flags.BatchMode && !parts_.options.QuickSimplex) {
    parts_.platform.SetBusyCursor(false);
    parts_.platform.ShowModal(simplex);
    simplex.Form_Unload();
  }
  // simplex is destroyed before view, so the view lets go of it here.
  view->SetEvents(nullptr);
  return !simplex.BatchFailed();
}

}  // namespace torvane
