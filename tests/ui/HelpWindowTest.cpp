/*
 * Checks the Help window, opened by F1, from the Help menu and by a direct call, against the guide
 * in the test's directory. The window is not modal, so unlike a dialog it needs no callback: a
 * test opens it, waits with HelpActive until it has the keyboard, and then types. The fixture
 * writes the guide before the main window is shown and closes a Help window left open at the end.
 */
#include "ui/HelpWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <fstream>
#include <iterator>

#include "DesktopFixture.h"
#include "UserInput.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::Press;

// Read as raw bytes; a file that cannot be opened gives an empty string.
std::string UserGuide() {
  std::ifstream file(std::string(TORVANE_SOURCE_DIR) + "/data/TORVANE.TXT", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class HelpWindowTest : public ::testing::Test {
 protected:
  HelpWindowTest() : desktop(testing_support::ShippedDatabaseText()) {
    desktop.directory.Write("TORVANE.TXT", UserGuide());
    EXPECT_TRUE(desktop.Show());
  }
  ~HelpWindowTest() override {
    // Closed while the main window, its parent, still exists, since desktop is destroyed only
    // after this body.
    if (HelpWindow* help = Help()) help->close();
  }

  // Null until Help has been opened for the first time.
  HelpWindow* Help() { return desktop.window.Window().findChild<HelpWindow*>(); }
  // Waits until the Help window has the keyboard.
  bool HelpActive() {
    return QTest::qWaitFor(
        [this] { return Help() != nullptr && QApplication::activeWindow() == Help(); });
  }

  testing_support::DesktopFixture desktop;
};

TEST_F(HelpWindowTest, F1ShowsTheUserGuideAndItsSearchFindsAsOneTypes) {
  Press(Qt::Key_F1);
  ASSERT_TRUE(HelpActive());
  HelpWindow& help = *Help();
  EXPECT_FALSE(help.isModal()) << "it stays open beside the main window";
  EXPECT_TRUE(help.Guide().toPlainText().startsWith("TORVANE - a calculator for chemistry"));
  ASSERT_EQ(QApplication::focusWidget(), &help.SearchField()) << "ready to search";

  const int places = help.Guide().toPlainText().count("memory", Qt::CaseInsensitive);
  // With only two places the last would also be the second, and going round the start would look
  // the same as a step forward.
  ASSERT_GT(places, 2);
  QTest::keyClicks(QApplication::focusWidget(), "MEMO");  // letter case aside
  EXPECT_EQ(help.Guide().textCursor().selectedText().toLower(), "memo");
  // "memo" may occur more often than "memory", so the total is counted again for the shorter word.
  EXPECT_EQ(help.SearchState(), QStringLiteral("1 of %1").arg(
                                    help.Guide().toPlainText().count("memo", Qt::CaseInsensitive)));
  // Typing on must keep the first place and widen it, not jump to the next one.
  QTest::keyClicks(QApplication::focusWidget(), "ry");
  EXPECT_EQ(help.SearchState(), QStringLiteral("1 of %1").arg(places))
      << "the place grows in place";
  Press(Qt::Key_Return);
  EXPECT_EQ(help.SearchState(), QStringLiteral("2 of %1").arg(places));
  Press(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(help.SearchState(), QStringLiteral("1 of %1").arg(places));
  Press(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(help.SearchState(), QStringLiteral("%1 of %1").arg(places)) << "round the start";
  // Marks cover all places at once, apart from the current one chosen by the cursor.
  EXPECT_EQ(help.Guide().extraSelections().size(), places) << "every place marked";

  help.SearchField().selectAll();
  QTest::keyClicks(QApplication::focusWidget(), "no such words");
  EXPECT_EQ(help.findChild<QLabel*>("HelpSearchState")->text(), "not found");

  Press(Qt::Key_Escape);
  EXPECT_FALSE(help.isVisible());
}

TEST_F(HelpWindowTest, TheHelpMenuShowsTheKeyboardShortcuts) {
  QMenu* menu = desktop.window.Menu("mnuHelp");
  ASSERT_NE(menu, nullptr);
  desktop.window.Window().menuBar()->setActiveAction(menu->menuAction());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  QTest::keyClick(menu, 'K');
  ASSERT_TRUE(HelpActive());
  QTableWidget& keys = Help()->Keys();
  EXPECT_TRUE(keys.isVisible());
  QStringList pressed;
  for (int row = 0; row < keys.rowCount(); ++row)
    pressed << keys.item(row, 0)->text();
  for (const char* key : {"Enter", "Up, Down", "F1", "Simplex window: Escape"}) {
    EXPECT_TRUE(pressed.contains(key)) << key;
  }
  EXPECT_EQ(desktop.window.MenuAction("mnuGuide")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(HelpWindowTest, AMissingGuideIsSaidToBeMissing) {
  // Removed after the main window is up but before Help is first opened, which is when the guide
  // is read.
  std::remove(desktop.directory.File("TORVANE.TXT").c_str());
  HelpWindow& help = desktop.window.ShowHelp(HelpWindow::Page::Guide);
  EXPECT_TRUE(help.Guide().toPlainText().contains("cannot be read"));
  EXPECT_TRUE(help.Guide().toPlainText().contains(
      QString::fromStdString(desktop.directory.File("TORVANE.TXT"))));
}

}  // namespace
}  // namespace torvane
