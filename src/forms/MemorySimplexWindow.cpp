#include "forms/MemorySimplexWindow.h"

#include <algorithm>

#include "forms/SimplexWindowLayout.h"

namespace torvane {
namespace {

std::string_view Caption(std::string_view name) {
  const auto& controls = simplex_window::kControls;
  return std::find_if(controls.begin(), controls.end(),
                      [&](const ControlSpec& spec) { return spec.name == name; })
      ->caption;
}

}  // namespace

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

}  // namespace torvane
