/*
 * Keeps a partly visible row out of the list by turning the leftover height into a bottom viewport
 * margin, worked out again on a change of size, font, style or top margin. Separately, the focus
 * handlers set and clear the current line without touching the selection.
 */
#include "ui/DesignList.h"

#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace torvane {

DesignList::DesignList(QWidget* parent) : QListWidget(parent) {
  setUniformItemSizes(true);
  // The spare pixels below the last row look like the rest of the list.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

// An empty list has no row to measure, so the style is asked for the size of a sample item. The
// result is at least 1, which UpdateMargins relies on when it divides by it.
int DesignList::RowHeight() const {
  if (count() > 0) return std::max(1, sizeHintForRow(0));
  QStyleOptionViewItem option;
  option.initFrom(this);
  option.font = font();
  option.fontMetrics = fontMetrics();
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("Mg");
  return std::max(
      1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
}

void DesignList::SetTopMargin(int top) {
  top_ = top;
  UpdateMargins();
}

void DesignList::UpdateMargins() {
  const int room = std::max(0, contentsRect().height() - top_);
  const int row = RowHeight();
  // With 100 pixels of room and rows of 17, five rows take 85 and 15 are spare. If not even one
  // row fits, the remainder would be the whole room, so nothing is taken off.
  const int spare = room >= row ? room % row : 0;
  setViewportMargins(0, top_, 0, spare);
}

void DesignList::resizeEvent(QResizeEvent* event) {
  // Margins come first, so that the base class handles the resize with them in place.
  UpdateMargins();
  QListWidget::resizeEvent(event);
}

void DesignList::focusInEvent(QFocusEvent* event) {
  // The keyboard goes on from the chosen line.
  const QModelIndexList chosen = selectionModel()->selectedIndexes();
  // NoUpdate moves the current line and leaves the selection as it is.
  if (!chosen.isEmpty())
    selectionModel()->setCurrentIndex(chosen.front(), QItemSelectionModel::NoUpdate);
  QListWidget::focusInEvent(event);
}

void DesignList::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  // The selection stays, and focusInEvent finds its way back from it.
  selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void DesignList::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  // Either change can alter the row height without any resize.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    UpdateMargins();
  }
}

}  // namespace torvane
