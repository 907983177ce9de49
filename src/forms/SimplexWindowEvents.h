#pragma once
// What the Simplex Calculation window's view reports: the user's actions, handed to the window's
// logic. Programmatic changes of the controls are not reported.

namespace torvane {

class SimplexWindowEvents {
 public:
  virtual ~SimplexWindowEvents() = default;
  virtual void OnGo() = 0;
  virtual void OnSave() = 0;
  virtual void OnCancel() = 0;
  // The window was closed by other means (the title bar's close button, Escape).
  virtual void OnClosed() = 0;
  virtual void OnStartChanged() = 0;
  virtual void OnStepChanged() = 0;
  // The key may be swallowed (set to 0).
  virtual void OnStartKey(int& keyAscii) = 0;
  virtual void OnStepKey(int& keyAscii) = 0;
};

}  // namespace torvane
