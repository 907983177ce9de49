#pragma once
// What the Simplex Calculation window's view reports: the user's actions, handed to the window's
// logic. Programmatic changes of the controls are not reported.

namespace torvane {

class SimplexWindowEvents {
 public:
  virtual ~SimplexWindowEvents() = default;
  virtual void cmd_ok_Click() = 0;
  virtual void cmd_save_Click() = 0;
  virtual void cmd_cancel_Click() = 0;
  // The window was closed by other means (the title bar's close button, Escape).
  virtual void Form_Unload() = 0;
  virtual void entry_x0_Change() = 0;
  virtual void entry_xinit_Change() = 0;
  // The key may be swallowed (set to 0).
  virtual void entry_x0_KeyPress(int& keyAscii) = 0;
  virtual void entry_xinit_KeyPress(int& keyAscii) = 0;
};

}  // namespace torvane
