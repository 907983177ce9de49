#pragma once
// What the Modify Database window's view reports: the user's actions, handed to the editor's
// logic. Programmatic changes of the controls are not reported.

namespace torvane {

class EditorWindowEvents {
 public:
  virtual ~EditorWindowEvents() = default;
  virtual void OnCategoryChosen(int index) = 0;
  // The key may be swallowed (set to 0).
  virtual void OnCategoryKey(int index, int& keyAscii) = 0;
  virtual void OnEntryChosen() = 0;
  virtual void OnEntryListKeyDown(int& keyCode) = 0;
  virtual void OnFieldKey(int index, int& keyAscii) = 0;
  virtual void OnFieldLeft(int index) = 0;
  virtual void OnButton(int index) = 0;
  virtual void OnSave() = 0;
  virtual void OnCancel() = 0;
  // The window was closed by other means (the title bar's close button, Escape).
  virtual void OnClosed() = 0;
};

}  // namespace torvane
