/*
 * Lets a handler see typed keys before the Qt editors do, and gives the logic text, caret and
 * selection in UTF-8 bytes while Qt counts UTF-16 units. Key events pass through Swallowed first,
 * and what it leaves goes on to the editor's own handling. The box classes read the widget afresh
 * on each call, convert offsets against its current text and store no caret state themselves. The
 * caret has to be set before the selection length, because setting the caret drops the selection.
 */
#include "ui/QtTextBox.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>
#include <memory>

#include "ui/KeyAscii.h"
#include "ui/QtText.h"

namespace torvane {
namespace {

// Runs the handler for the key; true when it swallowed the key.
bool Swallowed(const KeyPressHandler& handler, const QKeyEvent& event) {
  if (!handler) return false;
  int keyAscii = KeyAsciiOf(event);
  // A key without a code must leave here: the test at the end would take its 0 for a swallowed
  // key, and the editor would never get it.
  if (keyAscii == 0) return false;
  handler(keyAscii);
  return keyAscii == 0;
}

// Tells the user's own moves, by Tab, mouse or shortcut, from the rest. A plain setFocus() call
// carries OtherFocusReason, and switching to another window has its own reason too, so neither
// counts.
bool MovedByUser(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

// The byte range [start, end) of a selection given in Qt positions.
struct ByteRange {
  int start;
  int end;
};

// Sorts the two ends first, since a selection may run backwards. In "5 µm" the µ takes two bytes,
// so anchor 4 and position 2 give the bytes 2 to 5.
ByteRange BytesOf(const QString& text, int anchor, int position) {
  const int low = std::min(anchor, position);
  const int high = std::max(anchor, position);
  return {ByteOffsetOf(text, low), ByteOffsetOf(text, high)};
}

// Keeps an offset between 0 and the text's length in bytes: for the 5 bytes of "5 µm", -1 becomes
// 0 and 9 becomes 5.
int ClampedBytes(const QString& text, int bytes) {
  return std::clamp(bytes, 0, ByteOffsetOf(text, static_cast<int>(text.size())));
}

}  // namespace

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  if (Swallowed(onKeyPress_, *event)) {
    // Accepting the event keeps Qt from offering the swallowed key to the parent widget.
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The handler runs after the base class has finished with the event, so it finds the field
  // already without focus.
  if (onLostFocus_ && MovedByUser(event->reason())) onLostFocus_();
}

EntryEdit::EntryEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Breaks between words where possible, but also inside a long run without blanks, which would
  // otherwise reach past the edge.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void EntryEdit::keyPressEvent(QKeyEvent* event) {
  if (Swallowed(onKeyPress_, *event)) {
    event->accept();
    return;
  }
  // The entry is one line: Enter never breaks it, whatever the handler did with the key.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  // Recall comes after the key handler, so a swallowed arrow key never gets this far.
  if (Recalled(*event)) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

bool EntryEdit::Recalled(const QKeyEvent& event) {
  const bool up = event.key() == Qt::Key_Up;
  // X11 marks the arrow keys as keypad keys.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  // Arrows with Shift, Ctrl or Alt are left to the editor, for instance to extend a selection.
  if (!recall_ || (!up && event.key() != Qt::Key_Down) || modifiers != Qt::NoModifier) {
    return false;
  }
  // A long entry wraps: the arrows first move the caret through its lines.
  QTextCursor cursor = textCursor();
  // The cursor is a copy, so this move is a trial that leaves the visible caret alone. If it
  // succeeds there is a line to go to, and the base class makes the real move.
  if (cursor.movePosition(up ? QTextCursor::Up : QTextCursor::Down)) return false;
  return recall_(up);
}

void EntryEdit::insertFromMimeData(const QMimeData* source) {
  QString text = source->text();
  // The pair goes first: replaced singly, the two characters of one Windows line break would
  // become two blanks.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  insertPlainText(text);
}

void EntryEdit::contextMenuEvent(QContextMenuEvent* event) {
  // The caller owns the menu Qt creates here; exec() returns after the menu has closed, so it can
  // be deleted at the end of the function.
  std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
  if (extendMenu_) extendMenu_(*menu);
  menu->exec(event->globalPos());
}

std::string QtFieldTextBox::Text() const {
  return FromQt(widget_->text());
}

void QtFieldTextBox::SetText(std::string_view text) {
  widget_->setText(ToQt(text));
  // QLineEdit leaves the caret at the end after setText.
  widget_->setCursorPosition(0);
}

int QtFieldTextBox::SelStart() const {
  const QString text = widget_->text();
  // With a selection the caret may stand at either end of it, so its start is asked for
  // separately.
  if (widget_->hasSelectedText()) return ByteOffsetOf(text, widget_->selectionStart());
  return ByteOffsetOf(text, widget_->cursorPosition());
}

void QtFieldTextBox::SetSelStart(int start) {
  const QString text = widget_->text();
  // An offset inside a character moves on to the next one: byte 3 of "5 µm", the middle of µ,
  // gives Qt position 3, before the m.
  widget_->setCursorPosition(QtPositionOf(text, ClampedBytes(text, start)));
}

int QtFieldTextBox::SelLength() const {
  if (!widget_->hasSelectedText()) return 0;
  const QString text = widget_->text();
  const int start = widget_->selectionStart();
  const ByteRange range = BytesOf(text, start, start + widget_->selectionLength());
  return range.end - range.start;
}

void QtFieldTextBox::SetSelLength(int length) {
  const QString text = widget_->text();
  const int startBytes = SelStart();
  const int start = QtPositionOf(text, startBytes);
  // A negative length selects nothing. In "5 µm" with the start at byte 2, length 2 ends at byte
  // 4, which is Qt position 3, so just the µ is selected; length 9 is cut off at byte 5.
  const int end = QtPositionOf(text, ClampedBytes(text, startBytes + std::max(length, 0)));
  widget_->setSelection(start, end - start);
}

std::string QtEntryTextBox::Text() const {
  return FromQt(widget_->toPlainText());
}

void QtEntryTextBox::SetText(std::string_view text) {
  widget_->setPlainText(ToQt(text));
  QTextCursor cursor = widget_->textCursor();
  cursor.movePosition(QTextCursor::Start);
  // textCursor() hands out a copy, so a move takes effect only when the cursor is set back.
  widget_->setTextCursor(cursor);
}

int QtEntryTextBox::SelStart() const {
  const QTextCursor cursor = widget_->textCursor();
  // Without a selection selectionStart() is the caret's position, so no separate case is needed as
  // in the one-line field.
  return ByteOffsetOf(widget_->toPlainText(), cursor.selectionStart());
}

void QtEntryTextBox::SetSelStart(int start) {
  const QString text = widget_->toPlainText();
  QTextCursor cursor = widget_->textCursor();
  cursor.setPosition(QtPositionOf(text, ClampedBytes(text, start)));
  widget_->setTextCursor(cursor);
}

int QtEntryTextBox::SelLength() const {
  const QTextCursor cursor = widget_->textCursor();
  const ByteRange range =
      BytesOf(widget_->toPlainText(), cursor.selectionStart(), cursor.selectionEnd());
  return range.end - range.start;
}

void QtEntryTextBox::SetSelLength(int length) {
  const QString text = widget_->toPlainText();
  const int startBytes = SelStart();
  QTextCursor cursor = widget_->textCursor();
  // The first call drops the old selection and places the anchor; the second keeps the anchor and
  // moves just the caret, which spans the new selection.
  cursor.setPosition(QtPositionOf(text, startBytes));
  cursor.setPosition(QtPositionOf(text, ClampedBytes(text, startBytes + std::max(length, 0))),
                     QTextCursor::KeepAnchor);
  widget_->setTextCursor(cursor);
}

}  // namespace torvane
