/*
 * Builds a main window from the design tables and looks up its controls by name. Spec and
 * OptionSpec find a row, MakeLabel and MakeOption turn it into a control or menu item, and the
 * constructor puts the results into the members. The focus goes to the entry line last, once the
 * members exist. ControlNamed then serves callers that know a control by its design name alone.
 */
#include "forms/MemoryMainWindow.h"

#include <algorithm>
#include <stdexcept>

#include "forms/MainWindowLayout.h"

namespace torvane {
namespace {

// A name that is not in kControls throws std::logic_error, which ends the construction of the
// window. The returned reference points to a constant table, so it does not expire.
const ControlSpec& Spec(std::string_view name) {
  const auto& controls = main_window::kControls;
  const auto it = std::find_if(controls.begin(), controls.end(),
                               [&](const ControlSpec& spec) { return spec.name == name; });
  if (it == controls.end()) throw std::logic_error("no such control");
  return *it;
}

// Passes on the window's focus scope, so the label takes part in the same focus as the other
// controls.
MemoryLabel MakeLabel(FocusScope* scope, std::string_view name) {
  const ControlSpec& spec = Spec(name);
  return MemoryLabel(scope, spec.caption, spec.visibleAtStart);
}

// Expects a name from kOptionItems, spelled as it is there.
const main_window::MenuSpec& OptionSpec(std::string_view name) {
  const auto& items = main_window::kOptionItems;
  return *std::find_if(items.begin(), items.end(),
                       [&](const main_window::MenuSpec& item) { return item.name == name; });
}

// The check mark comes from the table too, so changing a default means editing kOptionItems alone.
MemoryMenuItem MakeOption(std::string_view name) {
  const auto& spec = OptionSpec(name);
  return MemoryMenuItem(spec.caption, spec.checkedAtStart);
}

}  // namespace

// lstKey_ gets true where memories_ and lstLink_ get false, in line with the one SortedListBox
// among the lists of the layout. lnkWWW_ is built from its caption alone, without the focus scope.
MemoryMainWindow::MemoryMainWindow()
    : caption_(main_window::kDesignCaption),
      label1_(MakeLabel(&focus_, "Label1")),
      entryline_(&focus_, Spec("entryline").caption, Spec("entryline").visibleAtStart),
      calculate_(&focus_, Spec("Calculate").caption, Spec("Calculate").visibleAtStart),
      lstKey_(&focus_, true, Spec("lstKey").visibleAtStart),
      label2_(MakeLabel(&focus_, "Label2")),
      memories_(&focus_, false, Spec("memories").visibleAtStart),
      lblX_(MakeLabel(&focus_, "LblX")),
      txtX_(MakeLabel(&focus_, "txtX")),
      lblE_(MakeLabel(&focus_, "lblE")),
      txtE_(MakeLabel(&focus_, "txtE")),
      lblClip_(MakeLabel(&focus_, "lblClip")),
      lstLink_(&focus_, false, Spec("lstLink").visibleAtStart),
      lnkWWW_(Spec("lnkWWW").caption),
      optQuick_(MakeOption("optQuick")),
      optCodes_(MakeOption("optCodes")),
      optRadicals_(MakeOption("optRadicals")),
      optInputDigits_(MakeOption("optInputDigits")) {
  // The entry line is first in the tab order, so it has the focus when the window opens.
  entryline_.SetFocus();
}

// Compares exactly and returns the first match. "lnkWWW" and "Timer1" are in the layout but not in
// this table, so they give nullptr, as an unknown name does.
Control* MemoryMainWindow::ControlNamed(std::string_view name) {
  const std::pair<std::string_view, Control*> controls[] = {
      {"Label1", &label1_}, {"entryline", &entryline_}, {"Calculate", &calculate_},
      {"lstKey", &lstKey_}, {"Label2", &label2_},       {"memories", &memories_},
      {"LblX", &lblX_},     {"txtX", &txtX_},           {"lblE", &lblE_},
      {"txtE", &txtE_},     {"lblClip", &lblClip_},     {"lstLink", &lstLink_},
  };
  for (const auto& [controlName, control] : controls) {
    if (controlName == name) return control;
  }
  return nullptr;
}

}  // namespace torvane
