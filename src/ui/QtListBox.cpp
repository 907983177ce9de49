/*
 * Puts a list box interface over a QListWidget whose lines may hold Tab-separated columns. Lines
 * are kept as item text, with a separate spoken form for screen readers, and a sorted list finds
 * the place of an added line by binary search. Mouse signals and an event filter for keys both end
 * in the same handlers_, which can be replaced at any time. Signals and filter refer back to this
 * object, so the widget must not outlive it while events can still arrive.
 */
#include "ui/QtListBox.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <stdexcept>

#include "text/TextBasics.h"
#include "ui/QtText.h"
#include "ui/TabStopDelegate.h"

namespace torvane {
namespace {

// A sorted list orders its lines without regard to letter case.
bool SortsBefore(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

// What a screen reader reads for a line: its columns separated by commas instead of Tabs.
QString SpokenText(std::string_view text) {
  // The displayed text keeps its Tabs; a line "a", Tab, "b" is spoken as "a, b".
  QString spoken = ToQt(text);
  spoken.replace(QLatin1Char('\t'), QLatin1String(", "));
  return spoken;
}

class ListKeys : public QObject {
 public:
  ListKeys(QListWidget* list, const ListBoxHandlers* handlers)
      : QObject(list), list_(list), handlers_(handlers) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (handlers_->keyDown) {
      int keyCode = key->key();
      handlers_->keyDown(keyCode);
      // Setting the code to 0 swallows the key. Any other change has no effect, since the tests
      // below read the key from the event again.
      if (keyCode == 0) return true;
    }
    // Looked up after keyDown has run, because that handler may have removed or deselected the
    // line.
    const bool onLine = list_->currentItem() != nullptr && list_->currentItem()->isSelected();
    if (key->key() == Qt::Key_Space && onLine && handlers_->click) {
      handlers_->click();
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && onLine &&
        handlers_->doubleClick) {
      handlers_->doubleClick();
      return true;
    }
    return false;
  }

 private:
  QListWidget* list_;
  const ListBoxHandlers* handlers_;
};

}  // namespace

QtListBox::QtListBox(QListWidget* list, bool sorted)
    : QtControl(list), sorted_(sorted), delegate_(new TabStopDelegate(list)) {
  list->setItemDelegate(delegate_);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // TopIndex reads the scroll bar value as a line number, which holds only while scrolling goes by
  // whole items.
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  list->setUniformItemSizes(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The handlers are read when the user acts; the list's key filter is its child.
  list->installEventFilter(new ListKeys(list, &handlers_));
  QObject::connect(list, &QListWidget::itemClicked, list, [this] {
    if (handlers_.click) handlers_.click();
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] {
    if (handlers_.doubleClick) handlers_.doubleClick();
  });
}

// The new item has no owner until the caller inserts it into the list, which then deletes it.
QListWidgetItem* QtListBox::MakeItem(std::string_view text) const {
  auto* item = new QListWidgetItem(ToQt(text));
  item->setData(Qt::AccessibleTextRole, SpokenText(text));
  return item;
}

int QtListBox::SortedPlaceOf(std::string_view text) const {
  // The first line that sorts after text (equal lines keep the order they were added in).
  int low = 0;
  // The search needs lines that are already in order. With "a", "B", "c" and the new text "b",
  // middle 1 is not after "b", so low becomes 2; middle 2 is after it, so high becomes 2 and the
  // place is 2, behind the equal "B".
  int high = widget_->count();
  while (low < high) {
    const int middle = (low + high) / 2;
    if (SortsBefore(text, Item(middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

void QtListBox::AddItem(std::string_view text) {
  widget_->insertItem(sorted_ ? SortedPlaceOf(text) : widget_->count(), MakeItem(text));
}

void QtListBox::InsertItem(int index, std::string_view text) {
  // Takes the index as given even in a sorted list, so the caller answers for the order there. An
  // index beyond either end is moved to that end.
  widget_->insertItem(std::clamp(index, 0, widget_->count()), MakeItem(text));
}

void QtListBox::RemoveItem(int index) {
  if (index < 0 || index >= widget_->count()) throw std::out_of_range("list index out of range");
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete widget_->takeItem(index);
}

void QtListBox::Clear() {
  widget_->clear();
  topIndex_ = 0;
}

std::string QtListBox::Item(int index) const {
  const QListWidgetItem* item = widget_->item(index);
  return item != nullptr ? FromQt(item->text()) : std::string();
}

int QtListBox::ListIndex() const {
  const QListWidgetItem* current = widget_->currentItem();
  // A line can be current without being selected; that counts as no choice and gives -1.
  return current != nullptr && current->isSelected() ? widget_->row(current) : -1;
}

void QtListBox::SetListIndex(int index) {
  if (index < 0 || index >= widget_->count()) {
    widget_->clearSelection();
    widget_->setCurrentRow(-1);
    return;
  }
  // Selecting from code does not emit itemClicked, so the click handler stays silent.
  widget_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

int QtListBox::TopIndex() const {
  if (widget_->isVisible() && widget_->count() > 0) {
    return widget_->verticalScrollBar()->value();  // one step per line
  }
  // While the list is hidden, the remembered index stands in for the scroll bar, cut to the lines
  // still there: 5 with three lines left gives 2, and an empty list gives 0.
  return std::min(topIndex_, std::max(0, widget_->count() - 1));
}

void QtListBox::SetTopIndex(int index) {
  topIndex_ = std::clamp(index, 0, std::max(0, widget_->count() - 1));
  if (QListWidgetItem* item = widget_->item(topIndex_)) {
    widget_->scrollToItem(item, QAbstractItemView::PositionAtTop);
  }
}

void QtListBox::SetTabStops(const TabStops& stops) {
  delegate_->SetTabStops(stops);
  Refresh();
}

void QtListBox::Refresh() {
  widget_->viewport()->update();
}

}  // namespace torvane
