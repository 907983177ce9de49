#pragma once
// The dialog of a secondary window. The logic closes it (Save, Cancel); when the user closes it
// by other means (the title bar, Escape) it reports that first.

#include <QDialog>

#include <functional>

namespace torvane {

class WindowDialog : public QDialog {
 public:
  using QDialog::QDialog;

  void SetClosedByUserHandler(std::function<void()> handler) { onUserClose_ = std::move(handler); }
  // Closes the dialog without reporting it: the logic asked for it.
  void CloseForLogic() { QDialog::done(QDialog::Accepted); }

  void reject() override {
    if (onUserClose_) onUserClose_();
    QDialog::reject();
  }

 private:
  std::function<void()> onUserClose_;
};

}  // namespace torvane
