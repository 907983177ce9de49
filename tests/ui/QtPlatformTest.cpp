/*
 * Exercises the Qt implementation of the platform against real widgets, the application cursor,
 * the clipboard and a child process. The calls that open a dialog block until it closes, so these
 * tests register a WhenModalOpens handler first and then make the call. The handler runs while the
 * dialog is open, copies what it shows into locals and closes it, which lets the platform call
 * return. The expectations after the call then check those copies, because the dialog itself may
 * be gone.
 */
#include "ui/QtPlatform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <thread>

#include "DesktopFixture.h"
#include "support/TempDirectory.h"
#include "ui/ModalViews.h"

namespace torvane {
namespace {

using testing_support::WhenModalOpens;

class QtPlatformTest : public ::testing::Test {
 protected:
  ModalViews modals;
  // Members are built in declaration order, so modals must stay above platform, which is
  // constructed from it. Bindings a test adds to modals later are seen by platform.
  QtPlatform platform{modals};
};

TEST_F(QtPlatformTest, MessageBoxesShowTheirIconTitleAndText) {
  const std::pair<MessageIcon, QMessageBox::Icon> icons[] = {
      {MessageIcon::None, QMessageBox::NoIcon},
      {MessageIcon::Exclamation, QMessageBox::Warning},
      {MessageIcon::Question, QMessageBox::Question},
      {MessageIcon::Information, QMessageBox::Information},
      {MessageIcon::Critical, QMessageBox::Critical},
  };
  for (const auto& [icon, expected] : icons) {
    // NoIcon is also what the first row expects, so for that row it is the title and text checks
    // that show the handler ran.
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    QString title, text;
    WhenModalOpens([&](QWidget& modal) {
      auto& box = static_cast<QMessageBox&>(modal);
      shown = box.icon();
      title = box.windowTitle();
      text = box.text();
      // Return presses the default button; without it ShowMessage would not return.
      QTest::keyClick(&box, Qt::Key_Return);
    });
    platform.ShowMessage("file <x> closed", icon, kProgramTitle);
    EXPECT_EQ(shown, expected) << static_cast<int>(icon);
    EXPECT_EQ(title, "Velquor");
    EXPECT_EQ(text, "file <x> closed") << "plain text, not markup";
  }
}

TEST_F(QtPlatformTest, AMessageBoxFitsItsCaptionAndItsScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Each row is 43 characters, so the page has 17200 and takes the long-text branch below.
  const QString page = QString("<tr><td>a line of the index page</td></tr>\n").repeated(400);
  const struct {
    QString text;
    QString title;
  } cases[] = {
      {"divide error", "Velquor"},
      {"x", "Modify Database"},
      {page, "Velquor"},
  };
  for (const auto& c : cases) {
    QSize size;
    QString shown, details;
    WhenModalOpens([&](QWidget& modal) {
      auto& box = static_cast<QMessageBox&>(modal);
      size = box.size();
      shown = box.text();
      details = box.detailedText();
      box.accept();
    });
    platform.ShowMessage(c.text.toStdString(), MessageIcon::Exclamation, c.title.toStdString());
    // The caption is measured in bold as an estimate of its width in the title bar. The case with
    // text "x" matters most here: its body is far narrower than "Modify Database", so the caption
    // has to set the width.
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The caption and the title bar's buttons (about 100 pixels) fit beside each other.
    EXPECT_GE(size.width(), QFontMetrics(bold).horizontalAdvance(c.title) + 100)
        << c.title.toStdString();
    EXPECT_LE(size.height(), screen.height()) << "the OK button stays on the screen";
    if (c.text.size() > 1000) {
      // The last two characters are left out of the comparison because a shortened text may end in
      // a marker; the rest must be an unchanged prefix of the page.
      EXPECT_TRUE(c.text.startsWith(shown.chopped(2))) << "the beginning shows";
      EXPECT_EQ(details, c.text) << "the whole text under Show Details";
    } else {
      EXPECT_EQ(shown, c.text);
    }
  }
}

TEST_F(QtPlatformTest, QuestionsAnswerYesOrNo) {
  for (const bool yes : {true, false}) {
    WhenModalOpens([yes](QWidget& modal) {
      auto& box = static_cast<QMessageBox&>(modal);
      EXPECT_EQ(box.icon(), QMessageBox::Question);
      EXPECT_EQ(box.windowTitle(), "Modify Database");
      EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
      QTest::keyClick(&box, yes ? Qt::Key_Y : Qt::Key_N, Qt::AltModifier);
      // Covers a box whose button did not react to the Alt shortcut, which would otherwise stay
      // open and block AskYesNo.
      if (box.isVisible()) box.button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    EXPECT_EQ(platform.AskYesNo("Do you want to replace A with B?", "Modify Database"), yes);
  }
}

TEST_F(QtPlatformTest, TheInputBoxProposesATextAndCancelGivesNothing) {
  QString proposed, prompt;
  WhenModalOpens([&](QWidget& modal) {
    auto& dialog = static_cast<QInputDialog&>(modal);
    proposed = dialog.textValue();
    prompt = dialog.labelText();
    EXPECT_EQ(dialog.windowTitle(), "testing");
    QLineEdit* field = dialog.findChild<QLineEdit*>();
    // Typing replaces the selected proposal; without the selection the new path would be inserted
    // into the old one.
    field->selectAll();
    QTest::keyClicks(field, "/tmp/trace.log");
    QTest::keyClick(field, Qt::Key_Return);
  });
  EXPECT_EQ(platform.InputBox("Enter a log file name", "testing", "C:\\temp\\dv.log"),
            "/tmp/trace.log");
  EXPECT_EQ(proposed, "C:\\temp\\dv.log");
  EXPECT_EQ(prompt, "Enter a log file name");

  // Escape cancels, and the result is then empty rather than the proposed name.
  WhenModalOpens([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
  EXPECT_EQ(platform.InputBox("Enter a log file name", "testing", "C:\\temp\\dv.log"), "");
}

TEST_F(QtPlatformTest, TheBusyCursorIsSetOnceAndRestoredOnce) {
  platform.SetBusyCursor(true);
  // Qt keeps override cursors on a stack. The second call must not push again, or the single
  // restore below would leave a wait cursor behind.
  platform.SetBusyCursor(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  platform.SetBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  QApplication::setOverrideCursor(Qt::CrossCursor);  // someone else's
  platform.SetBusyCursor(false);
  EXPECT_NE(QApplication::overrideCursor(), nullptr) << "a second restore takes nothing away";
  // Pops the cross cursor, since the stack belongs to the application and would carry over into
  // later tests.
  QApplication::restoreOverrideCursor();
}

TEST_F(QtPlatformTest, TheClipboardIsTheDesktops) {
  platform.SetClipboardText("18.0153");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "18.0153");
  EXPECT_EQ(platform.ClipboardText(), "18.0153");
  // A character outside ASCII must come back as the same UTF-8 bytes.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("2 \xC3\x97 3"));
  EXPECT_EQ(platform.ClipboardText(), "2 \xC3\x97 3");
  platform.ClearClipboard();
  EXPECT_EQ(platform.ClipboardText(), "");
}

// All instances return the same name, so a dialog bound to one of them and not to another shows
// that the lookup goes by identity, not by name.
class SomeWindow : public ModalWindow {
 public:
  std::string_view WindowName() const override { return "FrmSome"; }
};

TEST_F(QtPlatformTest, ShowModalRunsTheDialogBoundToTheWindow) {
  SomeWindow window, other;
  QDialog dialog;
  modals.Bind(&dialog, ModalViews::IdentityOf(&window));
  bool shown = false;
  WhenModalOpens([&](QWidget& modal) {
    shown = &modal == &dialog;
    dialog.accept();
  });
  platform.ShowModal(window);
  EXPECT_TRUE(shown);
  platform.ShowModal(other);  // no dialog of its own: returns at once
  // Binding a null identity detaches the dialog, so the next ShowModal returns without showing it.
  modals.Bind(&dialog, nullptr);
  platform.ShowModal(window);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(QtPlatformTest, StartProgramSplitsTheCommandLineLikeAShell) {
  testing_support::TempDirectory folder;
  // The script writes each argument followed by a bar into args.txt beside itself, whatever the
  // working directory. The quoted pair stays one argument, giving "one two|three|".
  folder.Write("record.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
  std::filesystem::permissions(folder.File("record.sh"), std::filesystem::perms::owner_all);
  platform.StartProgram(folder.File("record.sh") + " \"one two\" three");
  // The program runs on its own, so the test polls for its output, for at least 2 seconds (200
  // waits of 10 ms) before giving up.
  for (int i = 0; i < 200 && folder.Read("args.txt").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(folder.Read("args.txt"), "one two|three|");
  platform.StartProgram(folder.File("no-such-program"));  // ignored
  platform.StartProgram("");
}

}  // namespace
}  // namespace torvane
