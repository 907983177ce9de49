/*
 * Builds the in-memory editor window from its layout table and finds its controls by design name.
 * The constructor looks up captions, and for the buttons also their starting visibility, and gives
 * the controls the address of the shared focus scope. ControlNamed leads from design names back to
 * the members, so renaming a control means changing the layout table, the constructor and that
 * lookup together.
 */
#include "forms/InMemoryEditorWindow.h"

#include <algorithm>
#include <utility>

#include "forms/EditorWindowLayout.h"

namespace torvane {
namespace {

// The name must match one in kControls exactly, with the array index where there is one, as in
// "Command1(0)". The reference points into that table.
const ControlSpec& Spec(std::string_view name) {
  const auto& controls = editor_window::kControls;
  return *std::find_if(controls.begin(), controls.end(),
                       [&](const ControlSpec& spec) { return spec.name == name; });
}

// For a text box or a combo box this caption becomes the starting text.
std::string_view Caption(std::string_view name) {
  return Spec(name).caption;
}
bool VisibleAtStart(std::string_view name) {
  return Spec(name).visibleAtStart;
}

}  // namespace

// The true given to entryList_ is its sorted flag, not its visibility. Controls other than the
// buttons start visible through the default of their constructors.
InMemoryEditorWindow::InMemoryEditorWindow()
    : label1_(&focus_, Caption("Label1")),
      label2_(&focus_, Caption("Label2")),
      label3_(&focus_, Caption("Label3")),
      label4_(&focus_, Caption("Label4")),
      categoryBoxes_{InMemoryComboBox(&focus_, Caption("cmbCategory(0)")),
                     InMemoryComboBox(&focus_, Caption("cmbCategory(1)"))},
      fields_{InMemoryTextBox(&focus_, Caption("txtINFO(0)")),
              InMemoryTextBox(&focus_, Caption("txtINFO(1)")),
              InMemoryTextBox(&focus_, Caption("txtINFO(2)"))},
      entryList_(&focus_, true),
      buttons_{
          InMemoryButton(&focus_, Caption("Command1(0)"), VisibleAtStart("Command1(0)")),
          InMemoryButton(&focus_, Caption("Command1(1)"), VisibleAtStart("Command1(1)")),
          InMemoryButton(&focus_, Caption("Command1(2)"), VisibleAtStart("Command1(2)")),
          InMemoryButton(&focus_, Caption("Command1(3)"), VisibleAtStart("Command1(3)")),
      } {
  categoryBoxes_[0].SetFocus();  // first in the tab order
}

Control* InMemoryEditorWindow::ControlNamed(std::string_view name) {
  // Filled anew on each call with pointers to this window's members, so a result is valid as long
  // as the window is.
  const std::pair<std::string_view, Control*> controls[] = {
      {"Label1", &label1_},
      {"cmbCategory(0)", &categoryBoxes_[0]},
      {"cmbCategory(1)", &categoryBoxes_[1]},
      {"Label2", &label2_},
      {"Label3", &label3_},
      {"Label4", &label4_},
      {"txtINFO(0)", &fields_[0]},
      {"txtINFO(1)", &fields_[1]},
      {"txtINFO(2)", &fields_[2]},
      {"lstINFO", &entryList_},
      {"Command1(0)", &buttons_[0]},
      {"Command1(1)", &buttons_[1]},
      {"Command1(2)", &buttons_[2]},
      {"Command1(3)", &buttons_[3]},
  };
  for (const auto& [controlName, control] : controls) {
    if (controlName == name) return control;
  }
  return nullptr;
}

}  // namespace torvane
