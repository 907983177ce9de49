/*
 * Answers accessibility calls by reading and changing the live widget; no text, caret or selection
 * is cached here. Qt gets the object from the installed factory and reaches its two text
 * interfaces through interface_cast. Offsets are document positions, and those that callers pass
 * for a place or a range go through Inside or Range before a QTextCursor takes them. Edits made
 * with a cursor change the document at once, whereas a moved caret or selection counts only after
 * setTextCursor.
 */
#include "ui/EntryLineAccessible.h"

#include <QAccessibleWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

#include "ui/QtTextBox.h"

namespace torvane {
namespace {

class EntryLineAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
 public:
  explicit EntryLineAccessible(QPlainTextEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // Each interface base has its own address within the object, so the void pointer must come from
  // a cast to the very base asked for.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Edit()->toPlainText();
    return QAccessibleWidget::text(kind);
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind != QAccessible::Value) {
      QAccessibleWidget::setText(kind, text);
      return;
    }
    // Replaces the whole document and with it the undo history; the editing calls further down go
    // through a cursor and can be undone.
    Edit()->setPlainText(text);
  }

  // The text interface; every offset it is given is brought into the text first.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = Edit()->textCursor();
    // The widget has a single selection, number 0; for another index, or without a selection, both
    // offsets stay 0.
    if (selectionIndex == 0 && cursor.hasSelection()) {
      *startOffset = cursor.selectionStart();
      *endOffset = cursor.selectionEnd();
    }
  }
  int selectionCount() const override { return Edit()->textCursor().hasSelection() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex != 0) return;
    QTextCursor cursor = Edit()->textCursor();
    cursor.clearSelection();
    Edit()->setTextCursor(cursor);
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    // The anchor goes to startOffset and the caret to endOffset, so (5, 2) selects 2 to 5 with the
    // caret at 2.
    Edit()->setTextCursor(Range(startOffset, endOffset));
  }
  int cursorPosition() const override { return Edit()->textCursor().position(); }
  void setCursorPosition(int position) override {
    QTextCursor cursor = Edit()->textCursor();
    cursor.setPosition(Inside(position));
    Edit()->setTextCursor(cursor);
  }
  QString text(int startOffset, int endOffset) const override {
    return Range(startOffset, endOffset).selectedText();
  }
  int characterCount() const override {
    // Qt counts the closing paragraph separator too: "abc" gives 4, hence 3 here. The result is
    // never negative, which std::clamp in Inside relies on.
    return std::max(0, Edit()->document()->characterCount() - 1);
  }
  QRect characterRect(int offset) const override {
    QTextCursor cursor(Edit()->document());
    cursor.setPosition(Inside(offset));
    QRect rect = Edit()->cursorRect(cursor);
    // Both ends are clamped first, since a raw end of -1 would mean the end of the text to Range.
    // At the end of the text both are equal, the string is empty and the width becomes 1.
    const QString after = text(Inside(offset), Inside(offset + 1));
    rect.setWidth(std::max(1, Edit()->fontMetrics().horizontalAdvance(after)));
    return QRect(Edit()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = Edit()->viewport()->mapFromGlobal(point);
    // cursorForPosition gives the nearest position even for a point outside, so such points are
    // turned away first.
    if (!Edit()->viewport()->rect().contains(local)) return -1;
    return Edit()->cursorForPosition(local).position();
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    const QTextCursor saved = Edit()->textCursor();
    // The widget scrolls only to its own caret, so the range is selected for a moment and the
    // user's caret and selection are put back afterwards.
    Edit()->setTextCursor(Range(startIndex, endIndex));
    Edit()->ensureCursorVisible();
    Edit()->setTextCursor(saved);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }

  // The editable text interface.
  void deleteText(int startOffset, int endOffset) override {
    Range(startOffset, endOffset).removeSelectedText();
  }
  void insertText(int offset, const QString& text) override {
    QTextCursor cursor(Edit()->document());
    cursor.setPosition(Inside(offset));
    cursor.insertText(text);
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    // insertText replaces what the cursor has selected; with equal offsets it just inserts.
    Range(startOffset, endOffset).insertText(text);
  }

 private:
  QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(widget()); }
  // An offset inside the text; a negative end means the end of the text, as AT-SPI's -1 does.
  int Inside(int offset) const { return std::clamp(offset, 0, characterCount()); }
  // In a text of 10 characters, (4, -1) and (4, 50) both select 4 to 10, and (-3, 2) selects 0 to
  // 2.
  QTextCursor Range(int startOffset, int endOffset) const {
    if (endOffset < 0) endOffset = characterCount();
    QTextCursor cursor(Edit()->document());
    cursor.setPosition(Inside(startOffset));
    cursor.setPosition(Inside(endOffset), QTextCursor::KeepAnchor);
    return cursor;
  }
};

QAccessibleInterface* EntryLineFactory(const QString& className, QObject* object) {
  // EntryEdit has no meta-object of its own: it is asked for as a QPlainTextEdit.
  if (className != QLatin1String("QPlainTextEdit")) return nullptr;
  // Other QPlainTextEdit widgets arrive under the same class name; only the cast tells them apart,
  // and nullptr leaves them to Qt's usual interface.
  auto* entry = dynamic_cast<EntryEdit*>(object);
  return entry != nullptr ? new EntryLineAccessible(entry) : nullptr;
}

}  // namespace

void UseEntryLineAccessibility() {
  QAccessible::installFactory(EntryLineFactory);  // a second installation is ignored
}

}  // namespace torvane
