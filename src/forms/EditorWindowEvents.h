#pragma once
// What the Modify Database window's view reports: the user's actions, handed to the editor's
// logic. Programmatic changes of the controls are not reported.

namespace torvane {

class EditorWindowEvents {
 public:
  virtual ~EditorWindowEvents() = default;
  virtual void cmbCategory_Click(int index) = 0;
  // The key may be swallowed (set to 0).
  virtual void cmbCategory_KeyPress(int index, int& keyAscii) = 0;
  virtual void lstINFO_Click() = 0;
  virtual void lstINFO_KeyDown(int& keyCode) = 0;
  virtual void txtINFO_KeyPress(int index, int& keyAscii) = 0;
  virtual void txtINFO_LostFocus(int index) = 0;
  virtual void Command1_Click(int index) = 0;
  virtual void mnuSave_Click() = 0;
  virtual void mnuCancel_Click() = 0;
  // The window was closed by other means (the title bar's close button, Escape).
  virtual void Form_Unload() = 0;
};

}  // namespace torvane
