#pragma once
// The controls of the main window as the logic sees them.

#include <string>
#include <string_view>

#include "forms/Controls.h"

namespace torvane {

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;

  virtual Label& promptLabel() = 0;
  virtual TextBox& entryLine() = 0;
  virtual Button& calculateButton() = 0;
  virtual ListBox& sideList() = 0;
  virtual Label& memoriesHint() = 0;
  virtual ListBox& memoryList() = 0;
  virtual Label& resultCaption() = 0;
  virtual Label& resultLabel() = 0;
  virtual Label& errorCaption() = 0;
  virtual Label& errorLabel() = 0;
  virtual Label& clipboardLabel() = 0;

  virtual MenuItemArray& examplesMenu() = 0;
  virtual MenuItemArray& constantsMenu() = 0;
  virtual MenuItemArray& contributedMenu() = 0;
  virtual MenuItem& quickSimplexOption() = 0;
  virtual MenuItem& abbreviationsOption() = 0;
  virtual MenuItem& expandRadicalsOption() = 0;
  virtual MenuItem& digitsFromInputOption() = 0;

  // The control of that design name, nullptr when the view has none of that name.
  virtual Control* ControlNamed(std::string_view name) = 0;
};

}  // namespace torvane
