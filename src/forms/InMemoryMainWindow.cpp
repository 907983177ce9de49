/*
 * Builds the in-memory main window from the layout tables and finds its controls by design name.
 * The constructor takes captions and starting visibility from kControls and the check marks of the
 * options from kOptionItems, then gives the entry line the focus. The lookup helpers are used
 * during construction; afterwards the controls change through their own setters.
 */
#include "forms/InMemoryMainWindow.h"

#include <algorithm>
#include <stdexcept>

#include "forms/MainWindowLayout.h"

namespace torvane {
namespace {

// Throws for an unknown name, so a mismatch between the constructor and kControls shows up as soon
// as a window is built.
const ControlSpec& Spec(std::string_view name) {
  const auto& controls = main_window::kControls;
  const auto it = std::find_if(controls.begin(), controls.end(),
                               [&](const ControlSpec& spec) { return spec.name == name; });
  if (it == controls.end()) throw std::logic_error("no such control");
  return *it;
}

// Reads caption and visibility from one spec; "LblX", for example, starts hidden with the caption
// "x =".
InMemoryLabel MakeLabel(FocusScope* scope, std::string_view name) {
  const ControlSpec& spec = Spec(name);
  return InMemoryLabel(scope, spec.caption, spec.visibleAtStart);
}

// The name must be one of the four in kOptionItems.
const main_window::MenuSpec& OptionSpec(std::string_view name) {
  const auto& items = main_window::kOptionItems;
  return *std::find_if(items.begin(), items.end(),
                       [&](const main_window::MenuSpec& item) { return item.name == name; });
}

// Of the four options, "optQuick" and "optCodes" start checked and the other two unchecked.
InMemoryMenuItem MakeOption(std::string_view name) {
  const auto& spec = OptionSpec(name);
  return InMemoryMenuItem(spec.caption, spec.checkedAtStart);
}

}  // namespace

// The second argument of the list boxes is the sorted flag: sideList_ is sorted, as its
// SortedListBox kind in the layout asks, while memoryList_ and linkQueue_ keep the order given by
// their callers. The three menu arrays are not listed here, so they start with just their element
// 0.
InMemoryMainWindow::InMemoryMainWindow()
    : caption_(main_window::kDesignCaption),
      promptLabel_(MakeLabel(&focus_, "Label1")),
      entryLine_(&focus_, Spec("entryline").caption, Spec("entryline").visibleAtStart),
      calculateButton_(&focus_, Spec("Calculate").caption, Spec("Calculate").visibleAtStart),
      sideList_(&focus_, true, Spec("lstKey").visibleAtStart),
      memoriesHint_(MakeLabel(&focus_, "Label2")),
      memoryList_(&focus_, false, Spec("memories").visibleAtStart),
      resultCaption_(MakeLabel(&focus_, "LblX")),
      resultLabel_(MakeLabel(&focus_, "txtX")),
      errorCaption_(MakeLabel(&focus_, "lblE")),
      errorLabel_(MakeLabel(&focus_, "txtE")),
      clipboardLabel_(MakeLabel(&focus_, "lblClip")),
      linkQueue_(&focus_, false, Spec("lstLink").visibleAtStart),
      quickSimplexOption_(MakeOption("optQuick")),
      abbreviationsOption_(MakeOption("optCodes")),
      expandRadicalsOption_(MakeOption("optRadicals")),
      digitsFromInputOption_(MakeOption("optInputDigits")) {
  // The entry line is first in the tab order, so it has the focus when the window opens.
  entryLine_.SetFocus();
}

// Covers twelve of the fourteen names in kControls; "lnkWWW" and "Timer1" have no member here and
// give nullptr. The comparison is case-sensitive, so "lblX" does not find "LblX".
Control* InMemoryMainWindow::ControlNamed(std::string_view name) {
  const std::pair<std::string_view, Control*> controls[] = {
      {"Label1", &promptLabel_}, {"entryline", &entryLine_},    {"Calculate", &calculateButton_},
      {"lstKey", &sideList_},    {"Label2", &memoriesHint_},    {"memories", &memoryList_},
      {"LblX", &resultCaption_}, {"txtX", &resultLabel_},       {"lblE", &errorCaption_},
      {"txtE", &errorLabel_},    {"lblClip", &clipboardLabel_}, {"lstLink", &linkQueue_},
  };
  for (const auto& [controlName, control] : controls) {
    if (controlName == name) return control;
  }
  return nullptr;
}

}  // namespace torvane
