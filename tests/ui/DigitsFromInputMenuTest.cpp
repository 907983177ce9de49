// The Options menu's "Digits from Input" in the Qt window, chosen as a person does.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "DesktopFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::DesktopFixture;

class DigitsFromInputMenu : public ::testing::Test {
 protected:
  // The constructor uses EXPECT because ASSERT returns from its function, which a constructor does
  // not allow.
  DigitsFromInputMenu() : desktop(testing_support::ShippedDatabaseText()) {
    EXPECT_TRUE(desktop.Show());
  }

  // Opens the Options menu from the menu bar and returns the item as the menu shows it.
  QAction* OpenOptionsItem() {
    QMainWindow& window = desktop.window.Window();
    // The popup is kept in menu because the test sends its next key to that same widget; a null
    // item is returned only after a failure is recorded.
    menu = desktop.window.Menu("mnuOptions");
    window.menuBar()->setActiveAction(menu->menuAction());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (QAction* action : menu->actions()) {
      if (action->objectName() == QStringLiteral("optInputDigits")) return action;
    }
    ADD_FAILURE() << "no Digits from Input item";
    return nullptr;
  }
  std::string TopMemoryLine() { return desktop.window.memoryList().Item(0); }

  DesktopFixture desktop;
  QMenu* menu = nullptr;
};

TEST_F(DigitsFromInputMenu, TheItemSwitchesTheFiguresOfTheInputOnAndOff) {
  QAction* item = OpenOptionsItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("&Digits from Input"));
  EXPECT_TRUE(item->isCheckable());
  EXPECT_FALSE(item->isChecked()) << "off at start";
  // D is the access key marked by the ampersand in the caption. Choosing an item closes the menu,
  // so it is opened afresh before the second toggle.
  QTest::keyClick(menu, 'D');
  EXPECT_TRUE(desktop.session->state.digits.FromInput());

  desktop.Enter("MW(NaCl)*2.50");
  // 2.50 has three figures, so 58.44 * 2.50 = 146.1 is shown as 146.
  EXPECT_EQ(TopMemoryLine(), "M2: 146\tMW(NaCl)*2.50");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("146"));
  desktop.Enter("0.0050*2.0");
  // Both factors have two figures, so 0.01 becomes 1.0E-2; with the flag off the same line gives
  // 0.0100000.
  EXPECT_EQ(TopMemoryLine(), "M3: 1.0E-2\t0.0050*2.0");

  item = OpenOptionsItem();
  EXPECT_TRUE(item->isChecked()) << "the menu shows the flag";
  QTest::keyClick(menu, 'D');
  EXPECT_FALSE(desktop.session->state.digits.FromInput());
  desktop.Enter("0.0050*2.0");
  EXPECT_EQ(TopMemoryLine(), "M4: 0.0100000\t0.0050*2.0") << "the six digits of the database";
}

}  // namespace
}  // namespace torvane
