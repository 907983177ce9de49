/*
 * Builds the in-memory simplex window with captions from its layout table and finds its controls
 * by design name. The constructor passes no visibility, so the nine controls start visible, and it
 * ends by giving the start box the focus. ControlNamed searches a table of the same nine names.
 */
#include "forms/InMemorySimplexWindow.h"

#include <algorithm>

#include "forms/SimplexWindowLayout.h"

namespace torvane {
namespace {

// The name must be one in kControls. The caption serves as the starting text of the two entry
// boxes.
std::string_view Caption(std::string_view name) {
  const auto& controls = simplex_window::kControls;
  return std::find_if(controls.begin(), controls.end(),
                      [&](const ControlSpec& spec) { return spec.name == name; })
      ->caption;
}

}  // namespace

InMemorySimplexWindow::InMemorySimplexWindow()
    : equationLabel_(&focus_, Caption("label_formula")),
      startBox_(&focus_, Caption("entry_x0")),
      stepBox_(&focus_, Caption("entry_xinit")),
      xLabel_(&focus_, Caption("label_x")),
      errorLabel_(&focus_, Caption("label_error")),
      stepLabel_(&focus_, Caption("label_step")),
      goButton_(&focus_, Caption("cmd_ok")),
      cancelButton_(&focus_, Caption("cmd_cancel")),
      saveButton_(&focus_, Caption("cmd_save")) {
  startBox_.SetFocus();  // first in the tab order
}

Control* InMemorySimplexWindow::ControlNamed(std::string_view name) {
  // Kept in step with the constructor by hand: a control missing here still works through its
  // accessor but cannot be found by name.
  const std::pair<std::string_view, Control*> controls[] = {
      {"label_formula", &equationLabel_},
      {"entry_x0", &startBox_},
      {"entry_xinit", &stepBox_},
      {"label_x", &xLabel_},
      {"label_error", &errorLabel_},
      {"label_step", &stepLabel_},
      {"cmd_ok", &goButton_},
      {"cmd_cancel", &cancelButton_},
      {"cmd_save", &saveButton_},
  };
  for (const auto& [controlName, control] : controls) {
    if (controlName == name) return control;
  }
  return nullptr;
}

}  // namespace torvane
