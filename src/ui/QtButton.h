#pragma once

#include <QPushButton>

#include "forms/Controls.h"
#include "ui/QtControl.h"
#include "ui/QtText.h"

namespace torvane {

class QtButton : public QtControl<Button, QPushButton> {
 public:
  explicit QtButton(QPushButton* button) : QtControl(button) {}
  std::string Caption() const override { return FromQt(widget_->text()); }
  void SetCaption(std::string_view caption) override { widget_->setText(ToQt(caption)); }
  bool Enabled() const override { return widget_->isEnabled(); }
  void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }
};

// A frame holding other controls; the logic only shows or hides it.
class QtFrame : public QtControl<Control, QWidget> {
 public:
  explicit QtFrame(QWidget* frame) : QtControl(frame) {}
};

}  // namespace torvane
