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

  virtual Label& Label1() = 0;
  virtual TextBox& entryline() = 0;
  virtual Button& Calculate() = 0;
  virtual ListBox& lstKey() = 0;
  virtual Label& Label2() = 0;
  virtual ListBox& memories() = 0;
  virtual Label& LblX() = 0;
  virtual Label& txtX() = 0;
  virtual Label& lblE() = 0;
  virtual Label& txtE() = 0;
  virtual Label& lblClip() = 0;
  virtual ListBox& lstLink() = 0;
  virtual LabelArray& lnkWWW() = 0;

  virtual MenuItemArray& mnuExp() = 0;
  virtual MenuItemArray& mnuConst() = 0;
  virtual MenuItemArray& mnuMore() = 0;
  virtual MenuItem& optQuick() = 0;
  virtual MenuItem& optCodes() = 0;
  virtual MenuItem& optRadicals() = 0;
  virtual MenuItem& optInputDigits() = 0;

  // The control of that design name, nullptr when the view has none of that name.
  virtual Control* ControlNamed(std::string_view name) = 0;
};

}  // namespace torvane
