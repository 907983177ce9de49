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

  MemoryLabel& Label1() override { return label1_; }
  MemoryTextBox& entryline() override { return entryline_; }
  MemoryButton& Calculate() override { return calculate_; }
  MemoryListBox& lstKey() override { return lstKey_; }
  MemoryLabel& Label2() override { return label2_; }
  MemoryListBox& memories() override { return memories_; }
  MemoryLabel& LblX() override { return lblX_; }
  MemoryLabel& txtX() override { return txtX_; }
  MemoryLabel& lblE() override { return lblE_; }
  MemoryLabel& txtE() override { return txtE_; }
  MemoryLabel& lblClip() override { return lblClip_; }
  MemoryListBox& lstLink() override { return lstLink_; }
  MemoryLabelArray& lnkWWW() override { return lnkWWW_; }

  MemoryMenuItemArray& mnuExp() override { return mnuExp_; }
  MemoryMenuItemArray& mnuConst() override { return mnuConst_; }
  MemoryMenuItemArray& mnuMore() override { return mnuMore_; }
  MemoryMenuItem& optQuick() override { return optQuick_; }
  MemoryMenuItem& optCodes() override { return optCodes_; }
  MemoryMenuItem& optRadicals() override { return optRadicals_; }
  MemoryMenuItem& optInputDigits() override { return optInputDigits_; }

  Control* ControlNamed(std::string_view name) override;

  const MemoryListBox& memories() const { return memories_; }
  const Control* FocusedControl() const { return focus_.focused; }

 private:
  FocusScope focus_;
  std::string caption_;
  MemoryLabel label1_;
  MemoryTextBox entryline_;
  MemoryButton calculate_;
  MemoryListBox lstKey_;
  MemoryLabel label2_;
  MemoryListBox memories_;
  MemoryLabel lblX_, txtX_, lblE_, txtE_, lblClip_;
  MemoryListBox lstLink_;
  MemoryLabelArray lnkWWW_;
  MemoryMenuItemArray mnuExp_, mnuConst_, mnuMore_;
  MemoryMenuItem optQuick_, optCodes_, optRadicals_, optInputDigits_;
};

}  // namespace torvane
