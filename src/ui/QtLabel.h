#pragma once

#include <QLabel>

#include "forms/Controls.h"
#include "ui/QtControl.h"
#include "ui/QtText.h"

namespace torvane {

// A label showing its caption as plain text (captions such as "<NA>" are not markup).
class QtLabel : public QtControl<Label, QLabel> {
 public:
  explicit QtLabel(QLabel* label) : QtControl(label) { label->setTextFormat(Qt::PlainText); }
  std::string Caption() const override { return FromQt(widget_->text()); }
  void SetCaption(std::string_view caption) override { widget_->setText(ToQt(caption)); }
};

}  // namespace torvane
