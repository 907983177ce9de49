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
  void SetCaption(std::string_view caption) override {
    widget_->setText(ToQt(caption));
    if (!nameWhileEmpty_.isEmpty()) NameByCaption();
  }
  // Screen readers read a label by its caption; an empty one they read by this name instead,
  // so that the empty labels of a window do not all sound alike.
  void SetNameWhileEmpty(const QString& name) {
    nameWhileEmpty_ = name;
    NameByCaption();
  }

 private:
  void NameByCaption() {
    widget_->setAccessibleName(widget_->text().isEmpty() ? nameWhileEmpty_ : QString());
  }

  QString nameWhileEmpty_;
};

}  // namespace torvane
