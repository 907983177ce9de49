#pragma once
// The controls of the Simplex Calculation window as the logic sees them.

#include <string_view>

#include "forms/Controls.h"
#include "forms/SimplexWindowEvents.h"

namespace torvane {

class SimplexWindowView {
 public:
  virtual ~SimplexWindowView() = default;
  virtual Label& label_formula() = 0;
  virtual TextBox& entry_x0() = 0;
  virtual TextBox& entry_xinit() = 0;
  virtual Label& label_x() = 0;
  virtual Label& label_error() = 0;
  virtual Label& label_step() = 0;
  virtual Button& cmd_ok() = 0;
  virtual Button& cmd_cancel() = 0;
  virtual Button& cmd_save() = 0;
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
