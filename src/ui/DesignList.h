#pragma once
// The list box of the designs: it shows whole rows only, as the list boxes the windows were
// drawn with did. Its frame keeps its design size; the few pixels below the last whole row
// stay empty instead of showing the top of the next one. Screen readers see the focus on its
// current line only while the list has the focus: without it the list has no current line,
// only the chosen (selected) one.

#include <QListWidget>

namespace torvane {

class DesignList : public QListWidget {
 public:
  explicit DesignList(QWidget* parent = nullptr);
  // The height of a row of the list's font.
  int RowHeight() const;

 protected:
  // Room above the rows, inside the frame, for a header of the list.
  void SetTopMargin(int top);
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void UpdateMargins();

  int top_ = 0;
};

}  // namespace torvane
