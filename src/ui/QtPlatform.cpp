/*
 * Carries out the logic's requests to the desktop through Qt. The message, question and input
 * boxes take their owner from DialogParent and block until the user answers. ShowModal finds its
 * dialog in the registry that the windows bind themselves to, and the busy cursor is tracked in
 * busy_ so that it can be undone on destruction.
 */
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>

#include "ui/ModalViews.h"
#include "ui/QtText.h"

namespace torvane {
namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return QMessageBox::NoIcon;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Critical:
      return QMessageBox::Critical;
  }
  // Reached only by a value outside the enumerators.
  return QMessageBox::NoIcon;
}

}  // namespace

QtPlatform::~QtPlatform() {
  // The override cursor belongs to the whole application and would stay after this object is gone.
  if (busy_) QApplication::restoreOverrideCursor();
}

QWidget* QtPlatform::DialogParent() const {
  // An open modal dialog comes first, so that a box raised from it lies above it and not behind it
  // on the main window.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return mainWindow_.data();
}

void QtPlatform::ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) {
  QMessageBox box(IconOf(icon), ToQt(title), ToQt(text), QMessageBox::Ok, DialogParent());
  // Otherwise Qt guesses the format, and text that looks like markup would lose its tags.
  box.setTextFormat(Qt::PlainText);
  box.setAccessibleName(ToQt(title));
  box.setAccessibleDescription(ToQt(text));
  box.exec();
}

bool QtPlatform::AskYesNo(std::string_view text, std::string_view title) {
  QMessageBox box(QMessageBox::Question, ToQt(title), ToQt(text),
                  QMessageBox::Yes | QMessageBox::No, DialogParent());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  box.setAccessibleName(ToQt(title));
  box.setAccessibleDescription(ToQt(text));
  // Closing the box without choosing Yes counts as no.
  return box.exec() == QMessageBox::Yes;
}

std::string QtPlatform::InputBox(std::string_view prompt, std::string_view title,
                                 std::string_view proposed) {
  QInputDialog dialog(DialogParent());
  dialog.setWindowTitle(ToQt(title));
  dialog.setLabelText(ToQt(prompt));
  dialog.setTextValue(ToQt(proposed));
  dialog.setAccessibleName(ToQt(title));
  dialog.setAccessibleDescription(ToQt(prompt));
  // Cancelling and accepting an empty field give the same result.
  if (dialog.exec() != QDialog::Accepted) return "";
  return FromQt(dialog.textValue());
}

void QtPlatform::SetBusyCursor(bool busy) {
  if (busy == busy_) return;  // the cursor is set once, and restored once
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtPlatform::ClearClipboard() {
  QGuiApplication::clipboard()->clear();
}

void QtPlatform::SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQt(text));
}

std::string QtPlatform::ClipboardText() {
  return FromQt(QGuiApplication::clipboard()->text());
}

void QtPlatform::ShowModal(ModalWindow& window) {
  // The key is the address of the window's logic, the same identity the view registered in its
  // SetEvents.
  QDialog* dialog = modals_.DialogOf(ModalViews::IdentityOf(&window));
  if (dialog == nullptr) return;
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->exec();
}

void QtPlatform::StartProgram(std::string_view commandLine) {
  // Double quotes keep blanks together: edit "my file.txt" gives the program edit and one
  // argument, my file.txt.
  QStringList words = QProcess::splitCommand(ToQt(commandLine));
  if (words.isEmpty()) return;
  const QString program = words.takeFirst();
  QProcess::startDetached(program, words);  // a failure is ignored
}

}  // namespace torvane
