#pragma once
// A list with a filter field along its top edge, inside its frame: what is typed there narrows
// the list to the lines that hold it (QtListBox::AttachFilterField does the narrowing).

#include <QLineEdit>

#include "ui/DesignList.h"

namespace torvane {

class FilterableList : public DesignList {
 public:
  explicit FilterableList(QWidget* parent = nullptr);
  QLineEdit& FilterField() const { return *filter_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* filter_;
};

}  // namespace torvane
