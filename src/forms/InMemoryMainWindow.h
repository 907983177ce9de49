/*
 * Stands in for the main window by keeping its caption, controls and menus as members. Logic that
 * works on MainWindowView changes them through the accessors, and a caller holding this class
 * reads the outcome back from the same objects. The controls share focus_, whose pointer tells
 * which of them has the focus. The menu arrays and option items take no part in that.
 */
#pragma once
// The main window in memory, with every control in its design state.

#include "forms/InMemoryControls.h"
#include "forms/MainWindowView.h"

namespace torvane {

class InMemoryMainWindow : public MainWindowView {
 public:
  InMemoryMainWindow();

  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }

  InMemoryLabel& promptLabel() override { return promptLabel_; }
  InMemoryTextBox& entryLine() override { return entryLine_; }
  InMemoryButton& calculateButton() override { return calculateButton_; }
  InMemoryListBox& sideList() override { return sideList_; }
  InMemoryLabel& memoriesHint() override { return memoriesHint_; }
  InMemoryListBox& memoryList() override { return memoryList_; }
  InMemoryLabel& resultCaption() override { return resultCaption_; }
  InMemoryLabel& resultLabel() override { return resultLabel_; }
  InMemoryLabel& errorCaption() override { return errorCaption_; }
  InMemoryLabel& errorLabel() override { return errorLabel_; }
  InMemoryLabel& clipboardLabel() override { return clipboardLabel_; }

  InMemoryMenuItemArray& examplesMenu() override { return examplesMenu_; }
  InMemoryMenuItemArray& constantsMenu() override { return constantsMenu_; }
  InMemoryMenuItemArray& contributedMenu() override { return contributedMenu_; }
  InMemoryMenuItem& quickSimplexOption() override { return quickSimplexOption_; }
  InMemoryMenuItem& abbreviationsOption() override { return abbreviationsOption_; }
  InMemoryMenuItem& expandRadicalsOption() override { return expandRadicalsOption_; }
  InMemoryMenuItem& digitsFromInputOption() override { return digitsFromInputOption_; }

  // Also the way to linkQueue_, which has no accessor of its own: ask for "lstLink".
  Control* ControlNamed(std::string_view name) override;

  // Overload for a const window, which cannot call the non-const accessor of the interface.
  const InMemoryListBox& memoryList() const { return memoryList_; }
  // Not part of MainWindowView, so it can be called on this class but not through the interface.
  // The entry line is the answer until another control takes the focus.
  const Control* FocusedControl() const { return focus_.focused; }

 private:
  // The controls hold the address of this member, so the window must stay at one address for as
  // long as it is used.
  FocusScope focus_;
  std::string caption_;
  InMemoryLabel promptLabel_;
  InMemoryTextBox entryLine_;
  InMemoryButton calculateButton_;
  InMemoryListBox sideList_;
  InMemoryLabel memoriesHint_;
  InMemoryListBox memoryList_;
  InMemoryLabel resultCaption_, resultLabel_, errorCaption_, errorLabel_, clipboardLabel_;
  InMemoryListBox linkQueue_;  // the design's, never shown: the request link keeps its own
  // Filled at run time through Load; the layout header gives the menus themselves but no items for
  // these three.
  InMemoryMenuItemArray examplesMenu_, constantsMenu_, contributedMenu_;
  InMemoryMenuItem quickSimplexOption_, abbreviationsOption_, expandRadicalsOption_,
      digitsFromInputOption_;
};

}  // namespace torvane
