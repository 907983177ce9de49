#pragma once
// The controls of the Modify Database window as the logic sees them.

#include <string_view>

#include "forms/Controls.h"
#include "forms/EditorWindowEvents.h"

namespace torvane {

class EditorWindowView {
 public:
  virtual ~EditorWindowView() = default;
  // 0: the category (a drop-down list), 1: the subcategory (a combo box with an edit field).
  virtual ComboBox& categoryBox(int index) = 0;
  // 0: abbreviation, 1: value, 2: description.
  virtual TextBox& field(int index) = 0;
  // The entries of the subcategory; sorted, so the blank line is line 0.
  virtual ListBox& entryList() = 0;
  // 0 and 1: the hidden Save and Cancel buttons, 2: "Delete", 3: "OK".
  virtual Button& button(int index) = 0;
  // The control that has the focus, nullptr when none has it.
  virtual const Control* FocusedControl() const = 0;
  // Closes (unloads) the window.
  virtual void Close() = 0;
  // Where the view reports the user's actions (nullptr: nowhere).
  virtual void SetEvents(EditorWindowEvents* events) = 0;
  // The control of that design name, nullptr when the view has none of that name.
  virtual Control* ControlNamed(std::string_view name) = 0;
};

}  // namespace torvane
