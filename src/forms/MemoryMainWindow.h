/*
 * Offers the main window's controls and menus as members behind MainWindowView. Logic uses the
 * interface accessors, which return references, so its changes land directly in these members. A
 * caller holding this class can read them back, along with the control that has the focus. The
 * caption is a plain string, as the window itself is not a control.
 */
#pragma once
// The main window in memory, with every control in its design state.

#include "forms/MainWindowView.h"
#include "forms/MemoryControls.h"

namespace torvane {

class MemoryMainWindow : public MainWindowView {
 public:
  MemoryMainWindow();

  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }

  // From here on the accessors return the concrete types, which an override may do because those
  // derive from the interface's return types.
  MemoryLabel& promptLabel() override { return promptLabel_; }
  MemoryTextBox& entryLine() override { return entryLine_; }
  MemoryButton& calculateButton() override { return calculateButton_; }
  MemoryListBox& sideList() override { return sideList_; }
  MemoryLabel& memoriesHint() override { return memoriesHint_; }
  MemoryListBox& memoryList() override { return memoryList_; }
  MemoryLabel& resultCaption() override { return resultCaption_; }
  MemoryLabel& resultLabel() override { return resultLabel_; }
  MemoryLabel& errorCaption() override { return errorCaption_; }
  MemoryLabel& errorLabel() override { return errorLabel_; }
  MemoryLabel& clipboardLabel() override { return clipboardLabel_; }

  MemoryMenuItemArray& examplesMenu() override { return examplesMenu_; }
  MemoryMenuItemArray& constantsMenu() override { return constantsMenu_; }
  MemoryMenuItemArray& contributedMenu() override { return contributedMenu_; }
  MemoryMenuItem& quickSimplexOption() override { return quickSimplexOption_; }
  MemoryMenuItem& abbreviationsOption() override { return abbreviationsOption_; }
  MemoryMenuItem& expandRadicalsOption() override { return expandRadicalsOption_; }
  MemoryMenuItem& digitsFromInputOption() override { return digitsFromInputOption_; }

  // Callers must test the result, since the interface promises nullptr for a name it does not
  // have.
  Control* ControlNamed(std::string_view name) override;

  // Chosen for a const window; the override above needs a window that may be changed.
  const MemoryListBox& memoryList() const { return memoryList_; }
  // An addition of this class to the interface. It returns a pointer to compare with the address
  // of a control, not one to own.
  const Control* FocusedControl() const { return focus_.focused; }

 private:
  // Declared ahead of the controls, so it is constructed before them and destroyed after them.
  FocusScope focus_;
  std::string caption_;
  MemoryLabel promptLabel_;
  MemoryTextBox entryLine_;
  MemoryButton calculateButton_;
  MemoryListBox sideList_;
  MemoryLabel memoriesHint_;
  MemoryListBox memoryList_;
  MemoryLabel resultCaption_, resultLabel_, errorCaption_, errorLabel_, clipboardLabel_;
  // No accessor returns this list.
  MemoryListBox linkQueue_;  // the design's, never shown: the request link keeps its own
  // Held by value, so references from the accessors are good for the life of the window.
  MemoryMenuItemArray examplesMenu_, constantsMenu_, contributedMenu_;
  MemoryMenuItem quickSimplexOption_, abbreviationsOption_, expandRadicalsOption_,
      digitsFromInputOption_;
};

}  // namespace torvane
