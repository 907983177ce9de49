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

  QtLabel& equationLabel() override { return *equationLabel_; }
  QtFieldTextBox& startBox() override { return *startBox_; }
  QtFieldTextBox& stepBox() override { return *stepBox_; }
  QtLabel& xLabel() override { return *xLabel_; }
  QtLabel& errorLabel() override { return *errorLabel_; }
  QtLabel& stepLabel() override { return *stepLabel_; }
  QtButton& goButton() override { return *goButton_; }
  QtButton& cancelButton() override { return *cancelButton_; }
  QtButton& saveButton() override { return *saveButton_; }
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
  std::unique_ptr<QtLabel> equationLabel_, startPrompt_, stepPrompt_, xLabel_, errorLabel_,
      stepLabel_;
  std::unique_ptr<QtFieldTextBox> startBox_, stepBox_;
  std::unique_ptr<QtButton> goButton_, cancelButton_, saveButton_;
  std::unique_ptr<QtFrame> frame_;
};

}  // namespace torvane
