#pragma once
// A combo box over QComboBox: a drop-down list, or a box with an edit field where typing chooses
// no item (ListIndex -1) until an item is chosen again.

#include <QComboBox>

#include <functional>

#include "forms/Controls.h"
#include "ui/QtControl.h"
#include "ui/QtTextBox.h"

namespace torvane {

struct ComboBoxHandlers {
  std::function<void()> click;  // the user chose an item
  KeyPressHandler keyPress;     // the user pressed a key in the box
};

class QtComboBox : public QtControl<ComboBox, QComboBox> {
 public:
  explicit QtComboBox(QComboBox* box);
  QtComboBox(const QtComboBox&) = delete;
  QtComboBox& operator=(const QtComboBox&) = delete;

  void SetHandlers(ComboBoxHandlers handlers) { handlers_ = std::move(handlers); }

  void AddItem(std::string_view text) override;
  void Clear() override;
  int ListCount() const override { return widget_->count(); }
  std::string Item(int index) const override;
  int ListIndex() const override;
  void SetListIndex(int index) override;
  std::string Text() const override;
  void SetText(std::string_view text) override;

 private:
  ComboBoxHandlers handlers_;
  bool typedSinceChoice_ = false;
};

}  // namespace torvane
