/*
 * Drives the composition window through real Qt widgets, from a formula in the entry line or the
 * memory list to the table, the bar and the clipboard. Tests enter text through the desktop
 * fixture, trigger the context menu's action and then look for the result among the application's
 * top-level windows. The expected masses and percentages come from the atomic weights of the
 * shipped database, so a change there can change them. Menus and message boxes may hold the caller
 * in their own event loop, so the code that answers them is scheduled before they open.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "DesktopFixture.h"
#include "support/ShippedDatabase.h"
#include "ui/MassFractionBar.h"

namespace torvane {
namespace {

using testing_support::DesktopFixture;
using testing_support::WhenModalOpens;

class CompositionWindowTest : public ::testing::Test {
 protected:
  // EXPECT is used because a fatal assertion cannot stand in a constructor; a window that never
  // became active is reported, yet the test body still runs.
  CompositionWindowTest() : desktop(testing_support::ShippedDatabaseText()) {
    EXPECT_TRUE(desktop.Show());
  }
  // The body runs before desktop is destroyed, so these windows go while the main window and
  // session still exist. None is left over to be counted by the next test.
  ~CompositionWindowTest() override {
    for (QWidget* window : OpenWindows())
      delete window;
  }

  // Windows are found through the application, since the menu actions return no pointer to them.
  // Hidden ones do not count, and the returned vector is a copy, so deleting its windows does not
  // disturb a loop over it.
  static std::vector<CompositionWindow*> OpenWindows() {
    std::vector<CompositionWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* window = dynamic_cast<CompositionWindow*>(widget); window && window->isVisible()) {
        windows.push_back(window);
      }
    }
    return windows;
  }

  // Every cell of the row needs an item: item() returns null for a cell that was never filled.
  static QStringList Row(QTableWidget& table, int row) {
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column)
      cells << table.item(row, column)->text();
    return cells;
  }

  // Opens the entry line's context menu as the keyboard's menu key does and chooses Composition.
  void ChooseCompositionInTheEntryLine(bool& offered, bool& enabled) {
    QWidget* entry = desktop.window.entryLine().widget();
    // Scheduled before the event is sent, because sendEvent may return only after the menu closes.
    // If no popup is found, both flags stay as the caller set them.
    QTimer::singleShot(20, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) {
        // The ampersand is part of the action's text and makes M the key that chooses it below.
        if (action->text() != "Co&mposition...") continue;
        offered = true;
        enabled = action->isEnabled();
      }
      // A missing or disabled entry leaves enabled false; closing the menu then ends its event
      // loop and lets the test go on.
      if (enabled) {
        QTest::keyClick(menu, 'm');
      } else {
        menu->close();
      }
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            entry->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(entry, &event);
  }

  DesktopFixture desktop;
};

TEST_F(CompositionWindowTest, AMolarMassLineShowsTheCompositionOfItsFormula) {
  desktop.Enter("MW(CuSO4.5H2O)");
  auto menu = desktop.window.MemoryContextMenu(0);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  menu->actions().front()->trigger();
  const auto windows = OpenWindows();
  ASSERT_EQ(windows.size(), 1u);
  CompositionWindow& window = *windows.front();
  EXPECT_EQ(window.windowTitle(), "Composition of CuSO4.5H2O");
  EXPECT_FALSE(window.isModal()) << "the main window stays usable";

  QTableWidget& table = window.Table();
  ASSERT_EQ(table.rowCount(), 5);
  EXPECT_EQ(Row(table, 0), (QStringList{"Cu", "1", "63.546", "25.45", "4.76"}));
  EXPECT_EQ(Row(table, 1), (QStringList{"S", "1", "32.060", "12.84", "4.76"}));
  // Oxygen adds 4 from the sulphate and 5 from the water, hydrogen 5 times 2. With one Cu and one
  // S that makes 21 atoms, so a single atom is 1/21, or 4.76 %.
  EXPECT_EQ(Row(table, 2).mid(0, 2), (QStringList{"O", "9"}));
  EXPECT_EQ(Row(table, 3).mid(0, 2), (QStringList{"H", "10"}));
  EXPECT_EQ(Row(table, 4), (QStringList{"Total", "21", "249.677", "100.00", "100.00"}));

  const QString description = window.Bar().accessibleDescription();
  EXPECT_TRUE(description.startsWith("By mass: Cu 25.45 %, S 12.84 %, O 57."))
      << description.toStdString();

  QTest::mouseClick(window.findChild<QPushButton*>("Copy"), Qt::LeftButton);
  const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
  // Six lines that each end in a line feed split into seven parts, the last one empty.
  ASSERT_EQ(lines.size(), 7) << "header, four elements, total, and the end of the last line";
  EXPECT_EQ(lines[0], "Element\tCount\tMass (g/mol)\tMass %\tAtom %");
  EXPECT_EQ(lines[1], "Cu\t1\t63.546\t25.45\t4.76");
  EXPECT_EQ(lines[5], "Total\t21\t249.677\t100.00\t100.00");
  EXPECT_EQ(lines[6], "");
}

TEST_F(CompositionWindowTest, TheBarGivesEachElementItsShareInItsColour) {
  desktop.Enter("CuSO4.5H2O");  // a formula alone: stored as MW(...)
  desktop.window.MemoryContextMenu(0)->actions().front()->trigger();
  ASSERT_EQ(OpenWindows().size(), 1u);
  MassFractionBar& bar = OpenWindows().front()->Bar();
  const QImage image = bar.grab().toImage();
  // A row near the top edge, so that the pixels read show the segment's colour and not a letter's.
  const int aboveTheSymbols = 3;
  auto colourAt = [&](double fraction) {
    return QColor(image.pixel(static_cast<int>(fraction * image.width()), aboveTheSymbols));
  };
  // The samples lie well inside their segments, away from rounding at the borders: S runs from
  // 25.45 to 38.29 % and is read at 32 %.
  EXPECT_EQ(colourAt(0.10), MassFractionBar::ColourOf(0)) << "Cu: 0 to 25 %";
  EXPECT_EQ(colourAt(0.32), MassFractionBar::ColourOf(1)) << "S: 25 to 38 %";
  EXPECT_EQ(colourAt(0.60), MassFractionBar::ColourOf(2)) << "O: 38 to 96 %";
  EXPECT_EQ(colourAt(0.985), MassFractionBar::ColourOf(3)) << "H: the last 4 %";
}

TEST_F(CompositionWindowTest, OnlyMolarMassLinesOfferIt) {
  desktop.Enter("1+1");
  EXPECT_EQ(desktop.window.MemoryContextMenu(0), nullptr);
}

TEST_F(CompositionWindowTest, TheEntryLinesContextMenuOffersIt) {
  desktop.window.entryLine().SetText("Ca(OH)2");
  bool offered = false, enabled = false;
  ChooseCompositionInTheEntryLine(offered, enabled);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(enabled);
  const auto windows = OpenWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(Row(windows.front()->Table(), 0).mid(0, 2), (QStringList{"Ca", "1"}));

  desktop.window.entryLine().SetText("  ");
  // The helper writes the flags only when it finds the entry, so values left from the first call
  // would hide a missing one.
  offered = enabled = false;
  ChooseCompositionInTheEntryLine(offered, enabled);
  EXPECT_TRUE(offered);
  EXPECT_FALSE(enabled) << "nothing to read";
}

TEST_F(CompositionWindowTest, ATextThatIsNoFormulaIsReported) {
  const std::pair<const char*, QString> cases[] = {
      {"2+3", "2+3 is not a chemical formula."}, {"Xx2", ""},  // the formula reader's own message
  };
  // An empty expected text means that some message must appear, without fixing its wording.
  for (const auto& [text, expected] : cases) {
    QString shown;
    // Set up before Open, which shows the message box; accepting the box lets Open return its null
    // pointer.
    WhenModalOpens([&](QWidget& modal) {
      shown = static_cast<QMessageBox&>(modal).text();
      static_cast<QMessageBox&>(modal).accept();
    });
    EXPECT_EQ(desktop.compositions->Open(text), nullptr) << text;
    EXPECT_FALSE(shown.isEmpty()) << text;
    if (!expected.isEmpty()) {
      EXPECT_EQ(shown, expected);
    }
  }
  EXPECT_TRUE(OpenWindows().empty());
}

TEST_F(CompositionWindowTest, TheKeyboardCopiesAndClosesTheDialog) {
  desktop.Enter("MW(CuSO4.5H2O)");
  desktop.window.MemoryContextMenu(0)->actions().front()->trigger();
  ASSERT_EQ(OpenWindows().size(), 1u);
  // QPointer turns null when the window is deleted, which the last checks need; a plain pointer
  // would dangle there.
  QPointer<CompositionWindow> window = OpenWindows().front();
  // Opened at the user's request, it takes the keyboard.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.data());
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Dialog) << "not a filler";

  // A known old text proves that the Return key below did the copying.
  QGuiApplication::clipboard()->setText("old");
  ASSERT_EQ(QApplication::focusWidget(), window->findChild<QPushButton*>("Copy"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Element\tCount"));
  EXPECT_EQ(desktop.window.clipboardLabel().Caption(), "Clipboard now: composition of CuSO4.5H2O")
      << "the label says what the clipboard holds now";
  EXPECT_TRUE(desktop.window.clipboardLabel().Visible());

  // Moves the focus off the button, so that Escape is tried from inside the table.
  window->findChild<QTableWidget*>()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // A deletion requested with deleteLater waits for the event loop, which the test does not return
  // to here, so the pending deletions are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull() || !window->isVisible()) << "Escape closes it";
  EXPECT_TRUE(window.isNull()) << "and it goes";
}

}  // namespace
}  // namespace torvane
