#pragma once
// A control array of labels over QLabels of one parent: element 0 exists from the start, each
// element loaded later is a hidden copy of it at the same place.

#include <QLabel>

#include <map>
#include <memory>

#include "forms/Controls.h"
#include "ui/QtLabel.h"

namespace torvane {

class QtLabelArray : public LabelArray {
 public:
  explicit QtLabelArray(QLabel* first) { labels_.emplace(0, std::make_unique<QtLabel>(first)); }

  bool Exists(int index) const override { return labels_.count(index) != 0; }
  bool Load(int index) override {
    if (Exists(index)) return false;
    QLabel* first = labels_.at(0)->widget();
    auto* label = new QLabel(first->text(), first->parentWidget());
    label->setObjectName(first->objectName() + QString::number(index));
    label->setGeometry(first->geometry());
    label->hide();
    labels_.emplace(index, std::make_unique<QtLabel>(label));
    return true;
  }
  QtLabel& Item(int index) override { return *labels_.at(index); }

 private:
  std::map<int, std::unique_ptr<QtLabel>> labels_;
};

}  // namespace torvane
