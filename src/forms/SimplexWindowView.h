#pragma once
// The controls of the Simplex Calculation window as the logic sees them.

#include <string_view>

#include "forms/Controls.h"
#include "forms/SimplexWindowEvents.h"

namespace torvane {

class SimplexWindowView {
 public:
  virtual ~SimplexWindowView() = default;
  virtual Label& equationLabel() = 0;
  virtual TextBox& startBox() = 0;
  virtual TextBox& stepBox() = 0;
  virtual Label& xLabel() = 0;
  virtual Label& errorLabel() = 0;
  virtual Label& stepLabel() = 0;
  virtual Button& goButton() = 0;
  virtual Button& cancelButton() = 0;
  virtual Button& saveButton() = 0;
  // The control that has the focus, nullptr when none has it.
  virtual const Control* FocusedControl() const = 0;
  // Closes (unloads) the window.
  virtual void Close() = 0;
  // Where the view reports the user's actions (nullptr: nowhere).
  virtual void SetEvents(SimplexWindowEvents* events) = 0;
  // The control of that design name, nullptr when the view has none of that name.
  virtual Control* ControlNamed(std::string_view name) = 0;
};

}  // namespace torvane
