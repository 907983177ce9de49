/*
 * Turns a QListWidget into a list box for the logic. Keys pass through two event filters, one on
 * the list and one on the filter field, which call the same handlers as the mouse signals. A new
 * line is made and measured, inserted, hidden if the filter excludes it, and then fitted columns
 * are placed again from the widest texts and passed to the delegate. Filtering only hides rows, so
 * indexes count hidden lines too.
 */
#include "ui/QtListBox.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "text/TextBasics.h"
#include "ui/QtText.h"
#include "ui/TabStopDelegate.h"

namespace torvane {
namespace {

// What a screen reader reads for a line: its columns separated by commas instead of Tabs.
QString SpokenText(std::string_view text) {
  QString spoken = ToQt(text);
  spoken.replace(QLatin1Char('\t'), QLatin1String(", "));
  return spoken;
}

bool IsWindowKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Escape;
}

bool IsMoveKey(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The list's keys and font, and its viewport's size, as they reach the list. It only compares
// the object watched with the two it knows: it also sees the events of a list being destroyed.
class ListEvents : public QObject {
 public:
  explicit ListEvents(QtListBox& box)
      : QObject(box.widget()),
        box_(box),
        list_(box.widget()),
        viewport_(box.widget()->viewport()) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == viewport_) {
      if (event->type() == QEvent::Resize) box_.UpdateColumns();
      return false;
    }
    if (watched != list_) return false;
    if (event->type() == QEvent::KeyPress) {
      // The key that Key sends on comes back through this filter; letting it pass here keeps that
      // from recursing without end.
      return forwarding_ ? false : Key(*static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::FontChange) box_.MeasureAll();
    return false;
  }

 private:
  bool Key(QKeyEvent& key) {
    if (IsWindowKey(key)) return false;
    const ListBoxHandlers& handlers = box_.handlers_;
    QListWidget* list = box_.widget();
    if (handlers.keyboardMoveClicks && IsMoveKey(key)) {
      // Only a real move clicks: Down on the last line leaves the index as it was and calls
      // nothing.
      const int before = box_.ListIndex();
      forwarding_ = true;  // the list moves as it would without this filter
      QCoreApplication::sendEvent(list, &key);
      forwarding_ = false;
      if (box_.ListIndex() != before && box_.ListIndex() >= 0 && handlers.click) handlers.click();
      return true;
    }
    // Only 0 has an effect; with another value the original key goes on unchanged.
    if (handlers.keyDown) {
      int keyCode = key.key();
      handlers.keyDown(keyCode);
      if (keyCode == 0) return true;
    }
    const bool onLine = box_.ListIndex() >= 0;
    if (key.key() == Qt::Key_Space && onLine && handlers.click) {
      handlers.click();
      return true;
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (enter && onLine && (handlers.doubleClick || handlers.click)) {
      (handlers.doubleClick ? handlers.doubleClick : handlers.click)();
      return true;
    }
    return false;
  }

  QtListBox& box_;
  const QObject* list_;
  const QObject* viewport_;
  bool forwarding_ = false;
};

// The keys of a list's filter field.
class FilterKeys : public QObject {
 public:
  FilterKeys(QtListBox& box, QLineEdit* field) : QObject(field), box_(box), field_(field) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int first = box_.FirstShownLine();
    if (key == Qt::Key_Down) {
      QListWidget* list = box_.widget();
      list->setFocus(Qt::TabFocusReason);
      if (first >= 0 && (box_.ListIndex() < 0 || list->isRowHidden(box_.ListIndex()))) {
        list->setCurrentRow(first, QItemSelectionModel::ClearAndSelect);
      }
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (first >= 0) {
        box_.SetListIndex(first);
        if (box_.handlers_.click) box_.handlers_.click();
      }
      // Enter is used up even when no line is shown, so that it does not go on to a default button
      // of the dialog.
      return true;
    }
    if (key == Qt::Key_Escape && !field_->text().isEmpty()) {
      field_->clear();
      return true;
    }
    return false;
  }

 private:
  QtListBox& box_;
  QLineEdit* field_;
};

QtListBox::QtListBox(QListWidget* list, bool sorted)
    : QtControl(list), sorted_(sorted), delegate_(new TabStopDelegate(list)) {
  list->setItemDelegate(delegate_);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // TopIndex reads the scroll bar's value as a line number, which needs scrolling by whole lines.
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  list->setUniformItemSizes(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The handlers are read when the user acts; the list's event filter is its child.
  auto* events = new ListEvents(*this);
  list->installEventFilter(events);
  list->viewport()->installEventFilter(events);
  QObject::connect(list, &QListWidget::itemClicked, list, [this] {
    if (handlers_.click) handlers_.click();
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] {
    if (handlers_.doubleClick) handlers_.doubleClick();
  });
}

void QtListBox::FitColumnsToWidestLines(double maxShare) {
  fitColumns_ = true;
  maxShare_ = maxShare;
  MeasureAll();
}

void QtListBox::PlaceColumns(QList<qreal> offsets) {
  // With this off, Measure and UpdateColumns return at once and cannot overwrite the fixed places.
  fitColumns_ = false;
  delegate_->SetColumnOffsets(std::move(offsets), true);
  Refresh();
}

// The caller must insert the item, as that gives it an owner. Its spoken name is settled here, so
// a later SetEmptyLineName does not rename lines already made.
QListWidgetItem* QtListBox::MakeItem(std::string_view text) {
  auto* item = new QListWidgetItem(ToQt(text));
  item->setData(Qt::AccessibleTextRole, text.empty() ? emptyLineName_ : SpokenText(text));
  Measure(item->text());
  return item;
}

bool QtListBox::Shown(const QListWidgetItem* item) const {
  return filter_.isEmpty() || item->text().contains(filter_, Qt::CaseInsensitive);
}

void QtListBox::SetFilter(const QString& text) {
  filter_ = text;
  for (int row = 0; row < widget_->count(); ++row)
    widget_->setRowHidden(row, !Shown(widget_->item(row)));
}

// The key filter is the field's child and goes with it, but Clear uses the kept pointer, so the
// field must still exist at each later Clear.
void QtListBox::AttachFilterField(QLineEdit* field) {
  filterField_ = field;
  QObject::connect(field, &QLineEdit::textChanged, widget_,
                   [this](const QString& text) { SetFilter(text); });
  field->installEventFilter(new FilterKeys(*this, field));
}

int QtListBox::FirstShownLine() const {
  for (int row = 0; row < widget_->count(); ++row) {
    if (!widget_->isRowHidden(row)) return row;
  }
  return -1;
}

int QtListBox::SortedPlaceOf(std::string_view text) const {
  // The first line that sorts after text (equal lines keep the order they were added in).
  int low = 0;
  int high = widget_->count();
  while (low < high) {
    const int middle = (low + high) / 2;
    if (SortsBeforeIgnoringCase(text, Item(middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

void QtListBox::AddItem(std::string_view text) {
  InsertItem(sorted_ ? SortedPlaceOf(text) : widget_->count(), text);
}

// The index is held within the list: with 5 lines, -3 inserts at 0 and 99 at 5, the end. The row
// can be hidden only once the item is in the list.
void QtListBox::InsertItem(int index, std::string_view text) {
  const int row = std::clamp(index, 0, widget_->count());
  QListWidgetItem* item = MakeItem(text);
  widget_->insertItem(row, item);
  if (!Shown(item)) widget_->setRowHidden(row, true);
  UpdateColumns();
}

void QtListBox::RemoveItem(int index) {
  if (index < 0 || index >= widget_->count()) throw std::out_of_range("list index out of range");
  // takeItem gives up ownership, so the item is deleted here. It may have been the widest line,
  // and only measuring all the others again lets a fitted column shrink.
  delete widget_->takeItem(index);
  if (fitColumns_) MeasureAll();
}

void QtListBox::Clear() {
  widget_->clear();
  topIndex_ = 0;
  filter_.clear();
  if (filterField_ != nullptr) {
    // Blocked so that emptying the field does not run SetFilter; filter_ is already empty and no
    // row is left.
    const QSignalBlocker quiet(filterField_);
    filterField_->clear();  // a new list: nothing filtered
  }
  if (fitColumns_) MeasureAll();
}

std::string QtListBox::Item(int index) const {
  const QListWidgetItem* item = widget_->item(index);
  return item != nullptr ? FromQt(item->text()) : std::string();
}

int QtListBox::ListIndex() const {
  // The selection, not the current line: the current line is cleared while the focus is away.
  const QModelIndexList selected = widget_->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.front().row();
}

void QtListBox::SetListIndex(int index) {
  if (index < 0 || index >= widget_->count()) {
    widget_->clearSelection();
    widget_->setCurrentRow(-1);
    return;
  }
  widget_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  // Without the focus the list has a chosen line, no current one (see DesignList).
  if (!widget_->hasFocus()) {
    // NoUpdate drops the current line but leaves the selection, which is what ListIndex reads.
    widget_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

int QtListBox::TopIndex() const {
  if (widget_->isVisible() && widget_->count() > 0) {
    return widget_->verticalScrollBar()->value();  // one step per line
  }
  // Lines may have gone since topIndex_ was set: 7 with 3 lines left gives 2, and an empty list
  // gives 0.
  return std::min(topIndex_, std::max(0, widget_->count() - 1));
}

void QtListBox::SetTopIndex(int index) {
  // The inner max keeps the upper bound from falling below 0 for an empty list, where clamp would
  // be undefined; item then returns null and nothing scrolls.
  topIndex_ = std::clamp(index, 0, std::max(0, widget_->count() - 1));
  if (QListWidgetItem* item = widget_->item(topIndex_)) {
    widget_->scrollToItem(item, QAbstractItemView::PositionAtTop);
  }
}

void QtListBox::SetTabStops(const TabStops& stops) {
  delegate_->SetTabStops(stops);
  UpdateColumns();
  Refresh();
}

void QtListBox::Refresh() {
  widget_->viewport()->update();
}

void QtListBox::Measure(const QString& line) {
  if (!fitColumns_) return;
  const QFontMetricsF metrics(widget_->font());
  const QStringList columns = line.split(QLatin1Char('\t'));
  if (widest_.size() < static_cast<std::size_t>(columns.size())) {
    widest_.resize(static_cast<std::size_t>(columns.size()), 0);
  }
  for (qsizetype i = 0; i < columns.size(); ++i) {
    qreal& widest = widest_[static_cast<std::size_t>(i)];
    widest = std::max(widest, metrics.horizontalAdvance(columns[i]));
  }
}

void QtListBox::MeasureAll() {
  widest_.clear();
  for (int row = 0; row < widget_->count(); ++row)
    Measure(widget_->item(row)->text());
  UpdateColumns();
}

// Each column starts at its tab stop or at the previous start plus that column's width and the
// gap, whichever is further. Widths 40, 90 and 30 with a gap of 10 and no stops give 50 and 150; a
// first stop at 60 gives 60 and 160. With maxShare 0.25, no stops and a viewport of 200, room is
// 50 and the starts are 50 and 110.
void QtListBox::UpdateColumns() {
  if (!fitColumns_) return;
  const QFontMetricsF metrics(widget_->font());
  const qreal gap = TabStopDelegate::ColumnGap(metrics);
  const QList<qreal> stops = delegate_->StopPixels(AverageCharWidth(metrics));
  const qreal room = maxShare_ < 1.0 ? maxShare_ * widget_->viewport()->width()
                                     : std::numeric_limits<qreal>::max();
  QList<qreal> offsets;
  qreal start = 0;
  // Written as i + 1 because size() - 1 would wrap round when nothing is measured; the last width
  // places nothing.
  for (std::size_t i = 0; i + 1 < widest_.size(); ++i) {
    const qreal stop =
        i < static_cast<std::size_t>(stops.size()) ? stops[static_cast<qsizetype>(i)] : 0;
    start = std::max(stop, start + std::min(widest_[i], room) + gap);
    offsets.append(start);
  }
  delegate_->SetColumnOffsets(offsets, maxShare_ < 1.0);
  Refresh();
}

}  // namespace torvane
