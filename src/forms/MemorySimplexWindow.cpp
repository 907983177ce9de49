/*
 * Builds the in-memory simplex window with captions from its layout table and finds its controls
 * by design name. The names in the constructor, in ControlNamed and in the table must agree letter
 * for letter.
 */
#include "forms/MemorySimplexWindow.h"

#include <algorithm>

#include "forms/SimplexWindowLayout.h"

namespace torvane {
namespace {

// Precondition: the name has a row in the table, because the search result is dereferenced
// directly.
std::string_view Caption(std::string_view name) {
  const auto& controls = simplex_window::kControls;
  return std::find_if(controls.begin(), controls.end(),
                      [&](const ControlSpec& spec) { return spec.name == name; })
      ->caption;
}

}  // namespace

// No visibility is passed, so all controls start visible. For the two entry boxes the caption
// becomes the initial text, with the caret at 0.
MemorySimplexWindow::MemorySimplexWindow()
    : labelFormula_(&focus_, Caption("label_formula")),
      entryX0_(&focus_, Caption("entry_x0")),
      entryXinit_(&focus_, Caption("entry_xinit")),
      labelX_(&focus_, Caption("label_x")),
      labelError_(&focus_, Caption("label_error")),
      labelStep_(&focus_, Caption("label_step")),
      cmdOk_(&focus_, Caption("cmd_ok")),
      cmdCancel_(&focus_, Caption("cmd_cancel")),
      cmdSave_(&focus_, Caption("cmd_save")) {
  entryX0_.SetFocus();  // first in the tab order
}

// Matches the exact design name, such as "entry_x0", not the member's name; an unknown name gives
// nullptr.
Control* MemorySimplexWindow::ControlNamed(std::string_view name) {
  const std::pair<std::string_view, Control*> controls[] = {
      {"label_formula", &labelFormula_},
      {"entry_x0", &entryX0_},
      {"entry_xinit", &entryXinit_},
      {"label_x", &labelX_},
      {"label_error", &labelError_},
      {"label_step", &labelStep_},
      {"cmd_ok", &cmdOk_},
      {"cmd_cancel", &cmdCancel_},
      {"cmd_save", &cmdSave_},
  };
  for (const auto& [controlName, control] : controls) {
    if (controlName == name) return control;
  }
  return nullptr;
}

}  // namespace torvane
