#pragma once
// Text boxes: a one-line field (QLineEdit) and the wrapping entry line (QPlainTextEdit). Caret
// and selection are counted in bytes of the text's UTF-8 form, as the logic counts them; a new
// text puts the caret before its first character.

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

#include "forms/Controls.h"
#include "ui/QtControl.h"

namespace torvane {

// Reports a key the user pressed; the handler may swallow it by setting it to 0.
using KeyPressHandler = std::function<void(int& keyAscii)>;

// A one-line field that reports the user's keys and, when the user (not the logic) moves the
// focus away, that it lost the focus.
class FieldEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  void SetKeyPressHandler(KeyPressHandler handler) { onKeyPress_ = std::move(handler); }
  void SetLostFocusHandler(std::function<void()> handler) { onLostFocus_ = std::move(handler); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  KeyPressHandler onKeyPress_;
  std::function<void()> onLostFocus_;
};

// The entry line: wraps long lines, holds no line breaks (Enter is a key for the handler, pasted
// line breaks become blanks) and passes Tab on to the next control.
class EntryEdit : public QPlainTextEdit {
 public:
  explicit EntryEdit(QWidget* parent = nullptr);
  void SetKeyPressHandler(KeyPressHandler handler) { onKeyPress_ = std::move(handler); }
  // Adds the program's own items to the editing items of the context menu.
  void SetContextMenuExtender(std::function<void(QMenu& menu)> extend) {
    extendMenu_ = std::move(extend);
  }
  // Up on the first line of the text and Down on its last go to the handler (older: Up), which
  // returns whether it used the key; elsewhere they move the caret between the lines.
  void SetRecallHandler(std::function<bool(bool older)> recall) { recall_ = std::move(recall); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool Recalled(const QKeyEvent& event);

  KeyPressHandler onKeyPress_;
  std::function<void(QMenu& menu)> extendMenu_;
  std::function<bool(bool older)> recall_;
};

class QtFieldTextBox : public QtControl<TextBox, QLineEdit> {
 public:
  explicit QtFieldTextBox(QLineEdit* edit) : QtControl(edit) {}
  std::string Text() const override;
  void SetText(std::string_view text) override;
  int SelStart() const override;
  void SetSelStart(int start) override;
  int SelLength() const override;
  void SetSelLength(int length) override;
};

class QtEntryTextBox : public QtControl<TextBox, QPlainTextEdit> {
 public:
  explicit QtEntryTextBox(QPlainTextEdit* edit) : QtControl(edit) {}
  std::string Text() const override;
  void SetText(std::string_view text) override;
  int SelStart() const override;
  void SetSelStart(int start) override;
  int SelLength() const override;
  void SetSelLength(int length) override;
};

}  // namespace torvane
