/*
 * Carries out the program's requests to the desktop through Qt's dialogs, application cursor,
 * clipboard and process functions. Message and question boxes share one path: they take their
 * parent from DialogParent, treat the text as plain, and are fitted to the screen before they run.
 * Boxes and modal windows block the caller until the user closes them. The one state that has to
 * be undone is the busy cursor, kept in busy_.
 */
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>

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
  // Reached only by a value outside the enumeration, since each case above returns.
  return QMessageBox::NoIcon;
}

// Room beside a caption for the title bar's icon and buttons.
constexpr int kTitleBarRoom = 140;
// A box takes at most this share of the screen's height.
constexpr double kMostScreenShare = 0.8;
// What a long text shows of its beginning.
constexpr int kLeadLines = 12, kLeadCharacters = 600;

// Cuts by characters first, then by lines. Thirty lines of 10 characters make 329 with their line
// breaks, pass the first limit and are cut to 12 lines; lines of 100 characters end within the
// sixth. The ellipsis is added without a test, because the caller comes here only with a text that
// did not fit.
QString LeadOf(const QString& text) {
  QString lead = text.left(kLeadCharacters);
  const QStringList lines = lead.split(QLatin1Char('\n'));
  if (lines.size() > kLeadLines) lead = lines.mid(0, kLeadLines).join(QLatin1Char('\n'));
  return lead + QStringLiteral(" \u2026");
}

// A message box wide enough for its caption and never taller than its screen: a text too long
// for the screen shows its beginning, and the whole of it under "Show Details...".
void FitToScreen(QMessageBox& box, const QString& text) {
  const QString title = box.windowTitle();
  QFont titleFont = box.font();
  titleFont.setBold(true);
  // A message box takes its width from its content, not from its title. An empty item as wide as
  // the caption, in a new row across all columns, holds it open: a caption of 200 pixels asks for
  // 340.
  const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarRoom;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  const QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // On a screen with 1000 available pixels a box may be 800 high. The height is measured only
  // after the spacer has been added.
  const int most = static_cast<int>(screen->availableGeometry().height() * kMostScreenShare);
  if (box.sizeHint().height() <= most) return;
  box.setText(LeadOf(text));
  box.setDetailedText(text);
}

}  // namespace

// Qt keeps override cursors on a stack for the whole application, so one still set here would
// outlast this object.
QtPlatform::~QtPlatform() {
  if (busy_) QApplication::restoreOverrideCursor();
}

// An open modal window comes first, so that a new box belongs to it and does not end up behind it.
// mainWindow_ is a QPointer and turns null when the window is destroyed; the box then has no
// parent.
QWidget* QtPlatform::DialogParent() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return mainWindow_.data();
}

void QtPlatform::ShowMessage(std::string_view text, MessageIcon icon, std::string_view title) {
  QMessageBox box(IconOf(icon), ToQt(title), ToQt(text), QMessageBox::Ok, DialogParent());
  // Without this Qt guesses the format, and a text that looks like HTML would be shown as markup.
  box.setTextFormat(Qt::PlainText);
  box.setAccessibleName(ToQt(title));
  box.setAccessibleDescription(ToQt(text));
  FitToScreen(box, ToQt(text));
  box.exec();
}

bool QtPlatform::AskYesNo(std::string_view text, std::string_view title) {
  QMessageBox box(QMessageBox::Question, ToQt(title), ToQt(text),
                  QMessageBox::Yes | QMessageBox::No, DialogParent());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  box.setAccessibleName(ToQt(title));
  box.setAccessibleDescription(ToQt(text));
  FitToScreen(box, ToQt(text));
  // Escape counts as No, the only button with a rejecting role, so closing the box that way gives
  // false.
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
  // Cancelling and confirming an empty field both give "", so the caller cannot tell them apart.
  if (dialog.exec() != QDialog::Accepted) return "";
  return FromQt(dialog.textValue());
}

// Calls do not nest: after true, true, false the normal cursor is back.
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

// Gives an empty string when the clipboard holds something other than text.
std::string QtPlatform::ClipboardText() {
  return FromQt(QGuiApplication::clipboard()->text());
}

void QtPlatform::ShowModal(ModalWindow& window) {
  QDialog* dialog = modals_.DialogOf(ModalViews::IdentityOf(&window));
  if (dialog == nullptr) return;
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->exec();
}

void QtPlatform::StartProgram(std::string_view commandLine) {
  // Quotes keep a path with spaces together as one word. The first word is the program and the
  // rest are its arguments; no shell is involved, so wildcards and redirections are not
  // interpreted.
  QStringList words = QProcess::splitCommand(ToQt(commandLine));
  if (words.isEmpty()) return;
  const QString program = words.takeFirst();
  QProcess::startDetached(program, words);  // a failure is ignored
}

}  // namespace torvane
