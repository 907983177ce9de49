#include "ui/QtComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "ui/KeyAscii.h"
#include "ui/QtText.h"

namespace torvane {
namespace {

// Hands the keys of the box to the key handler before the box sees them.
class ComboKeys : public QObject {
 public:
  ComboKeys(QObject* parent, const ComboBoxHandlers* handlers)
      : QObject(parent), handlers_(handlers) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !handlers_->keyPress) return false;
    int keyAscii = KeyAsciiOf(*static_cast<QKeyEvent*>(event));
    if (keyAscii == 0) return false;
    handlers_->keyPress(keyAscii);
    return keyAscii == 0;
  }

 private:
  const ComboBoxHandlers* handlers_;
};

}  // namespace

QtComboBox::QtComboBox(QComboBox* box) : QtControl(box) {
  box->setInsertPolicy(QComboBox::NoInsert);
  // The box has the focus, also while one types into its edit field: the keys come to the box,
  // which hands them on to the field by itself.
  box->installEventFilter(new ComboKeys(box, &handlers_));
  if (QLineEdit* edit = box->lineEdit()) {
    // A typed name is the name meant: no completion with the name of another subcategory.
    box->setCompleter(nullptr);
    QObject::connect(edit, &QLineEdit::textEdited, box, [this] { typedSinceChoice_ = true; });
  }
  QObject::connect(box, &QComboBox::activated, box, [this] {
    typedSinceChoice_ = false;
    if (handlers_.click) handlers_.click();
  });
}

void QtComboBox::AddItem(std::string_view text) {
  // Adding to an empty box would choose the first item; a box chooses only when told to.
  const QString typed = widget_->currentText();
  const int chosen = ListIndex();
  widget_->addItem(ToQt(text));
  if (chosen < 0) {
    widget_->setCurrentIndex(-1);
    if (widget_->isEditable()) widget_->setEditText(typed);
  }
}

void QtComboBox::Clear() {
  widget_->clear();
  if (widget_->isEditable()) widget_->clearEditText();
  typedSinceChoice_ = false;
}

std::string QtComboBox::Item(int index) const {
  if (index < 0 || index >= widget_->count()) return "";
  return FromQt(widget_->itemText(index));
}

int QtComboBox::ListIndex() const {
  return typedSinceChoice_ ? -1 : widget_->currentIndex();
}

void QtComboBox::SetListIndex(int index) {
  typedSinceChoice_ = false;
  widget_->setCurrentIndex(index >= 0 && index < widget_->count() ? index : -1);
}

std::string QtComboBox::Text() const {
  return FromQt(widget_->currentText());
}

void QtComboBox::SetText(std::string_view text) {
  const QString wanted = ToQt(text);
  if (!widget_->isEditable()) {
    // A drop-down list shows only its items: the text chooses the item that reads so.
    widget_->setCurrentIndex(widget_->findText(wanted, Qt::MatchExactly));
    return;
  }
  widget_->setCurrentIndex(-1);
  widget_->setEditText(wanted);
  typedSinceChoice_ = false;
}

}  // namespace torvane
