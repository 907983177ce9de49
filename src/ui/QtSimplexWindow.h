#pragma once
// The Simplex Calculation window in Qt: a modal dialog with the equation, the frame of the search
// data and its three buttons, reporting the user's actions to the window's logic.

#include <memory>

#include "app/SimplexSolver.h"
#include "forms/SimplexWindowView.h"
#include "ui/DesignScale.h"
#include "ui/QtButton.h"
#include "ui/QtLabel.h"
#include "ui/QtTextBox.h"
#include "ui/WindowDialog.h"

namespace torvane {

class BuiltForm;
class ModalViews;

class QtSimplexWindow : public SimplexWindowView {
 public:
  QtSimplexWindow(const DesignScale& scale, ModalViews& modals, QWidget* parent = nullptr);
  ~QtSimplexWindow() override;
  QtSimplexWindow(const QtSimplexWindow&) = delete;
  QtSimplexWindow& operator=(const QtSimplexWindow&) = delete;

  // Makes one view per window the solver opens, each bound to its logic for ShowModal.
  static SimplexSolver::ViewFactory Factory(const DesignScale& scale, ModalViews& modals,
                                            QWidget* parent);

  WindowDialog& Dialog() { return *dialog_; }

  QtLabel& label_formula() override { return *labelFormula_; }
  QtFieldTextBox& entry_x0() override { return *entryX0_; }
  QtFieldTextBox& entry_xinit() override { return *entryXinit_; }
  QtLabel& label_x() override { return *labelX_; }
  QtLabel& label_error() override { return *labelError_; }
  QtLabel& label_step() override { return *labelStep_; }
  QtButton& cmd_ok() override { return *cmdOk_; }
  QtButton& cmd_cancel() override { return *cmdCancel_; }
  QtButton& cmd_save() override { return *cmdSave_; }
  const Control* FocusedControl() const override;
  void Close() override { dialog_->CloseForLogic(); }
  void SetEvents(SimplexWindowEvents* events) override;
  Control* ControlNamed(std::string_view name) override;

 private:
  void Connect();

  ModalViews& modals_;
  std::unique_ptr<WindowDialog> dialog_;
  std::unique_ptr<BuiltForm> built_;
  SimplexWindowEvents* events_ = nullptr;
  std::unique_ptr<QtLabel> labelFormula_, label4_, label5_, labelX_, labelError_, labelStep_;
  std::unique_ptr<QtFieldTextBox> entryX0_, entryXinit_;
  std::unique_ptr<QtButton> cmdOk_, cmdCancel_, cmdSave_;
  std::unique_ptr<QtFrame> frame_;
};

}  // namespace torvane
