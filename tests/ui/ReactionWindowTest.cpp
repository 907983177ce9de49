// The Reaction window as a student uses it: opened from the Examples menu or the entry line's
// context menu, a reaction typed and balanced, amounts typed into the table, the limiting
// reactant, To Memories and Copy, all through keys sent to the focused widget.

#include "ui/ReactionWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include "DesktopFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::DesktopFixture;

class ReactionWindowTest : public ::testing::Test {
 protected:
  ReactionWindowTest() : desktop(testing_support::ShippedDatabaseText()) {
    EXPECT_TRUE(desktop.Show());
  }

  static ReactionWindow* OpenWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* window = dynamic_cast<ReactionWindow*>(widget); window && window->isVisible())
        return window;
    }
    return nullptr;
  }

  // Keys typed as a person types them: each to whichever widget has the focus then.
  static void Type(const QString& text) {
    for (const QChar c : text)
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  // The table's editor hands its text over once the event loop runs again, as it does between
  // two keys of a person.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCoreApplication::processEvents();
  }

  // Makes window the active window, as the window system does for a click on it, and types a
  // new reaction into its field.
  static void EnterReaction(ReactionWindow& window, const QString& reaction) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.windowHandle()->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.windowHandle()));
    window.ReactionField().setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    Type(reaction);
    Press(Qt::Key_Return);
  }

  static QString Cell(ReactionWindow& window, int row, ReactionColumn column) {
    return window.Table().item(row, static_cast<int>(column))->text();
  }

  DesktopFixture desktop;
};

TEST_F(ReactionWindowTest, TheExamplesMenuOpensItWithAnExampleBalanced) {
  QMenu* examples = desktop.window.Menu("mnuExamples");
  ASSERT_NE(examples, nullptr);
  ASSERT_FALSE(examples->actions().isEmpty());
  QAction* first = examples->actions().front();
  EXPECT_EQ(first->text(), "Re&action...");
  EXPECT_TRUE(examples->actions().at(1)->isSeparator());
  desktop.window.Window().menuBar()->setActiveAction(examples->menuAction());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(examples));
  examples->setActiveAction(first);
  QTest::keyClick(examples, Qt::Key_Return);

  ReactionWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_EQ(window->windowTitle(), "Reaction");
  EXPECT_FALSE(window->isModal()) << "the main window stays usable";
  EXPECT_EQ(window->ReactionField().text(), "C3H8 + O2 = CO2 + H2O");
  EXPECT_EQ(window->BalancedLabel().text(), "C3H8 + 5 O2 = 3 CO2 + 4 H2O");
  EXPECT_EQ(window->Table().rowCount(), 4);
  EXPECT_EQ(QApplication::focusWidget(), &window->ReactionField());
}

TEST_F(ReactionWindowTest, AReactionAndItsAmountsAreTypedAndTheResultsKept) {
  ReactionWindow* window = desktop.reactions->Open("");
  ASSERT_NE(window, nullptr);
  EnterReaction(*window, "Fe + O2 = Fe2O3");
  EXPECT_EQ(window->BalancedLabel().text(), "4 Fe + 3 O2 = 2 Fe2O3");
  ASSERT_EQ(window->Table().rowCount(), 3);
  EXPECT_EQ(Cell(*window, 1, kCoefficientColumn), "3");
  EXPECT_EQ(Cell(*window, 2, kMolarMassColumn), "159.687");

  // Tab, past Balance, into the table, where the amount of the first species is current.
  Press(Qt::Key_Tab);
  Press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &window->Table());
  EXPECT_EQ(window->Table().currentColumn(), static_cast<int>(kAmountColumn));
  Type("10 g");
  Press(Qt::Key_Return);
  EXPECT_EQ(Cell(*window, 0, kAmountColumn), "10 g");
  EXPECT_EQ(Cell(*window, 2, kMolesColumn), "0.0895335");
  EXPECT_EQ(Cell(*window, 2, kGramsColumn), "14.2973");
  EXPECT_EQ(window->LimitingLabel().text(), "");

  Press(Qt::Key_Down);
  Type("1");
  Press(Qt::Key_Return);
  EXPECT_EQ(Cell(*window, 1, kAmountColumn), "1 g") << "a number alone is grams";
  EXPECT_EQ(window->LimitingLabel().text(), "Limiting reactant: O2");
  EXPECT_EQ(Cell(*window, 0, kLeftOverColumn), "7.67298");

  // The product's moles and grams become memories, and the grams X.
  Press(Qt::Key_Down);
  ASSERT_EQ(window->Table().currentRow(), 2);
  auto* toMemories = window->findChild<QPushButton*>("ToMemories");
  ASSERT_TRUE(toMemories->isEnabled());
  // A button's mnemonic clicks it as a person sees it: down, and up again a moment later.
  Press(Qt::Key_M, Qt::AltModifier);
  ListBox& memories = desktop.window.memoryList();
  ASSERT_TRUE(QTest::qWaitFor([&] { return memories.ListCount() == 2; }));
  EXPECT_EQ(memories.Item(1), "M1: 0.0208346\t1/MW(O2)*2/3 | mol Fe2O3");
  EXPECT_EQ(memories.Item(0), "M2: 3.32702\t1/MW(O2)*2/3*MW(Fe2O3) | g Fe2O3");
  EXPECT_EQ(desktop.window.resultLabel().Caption().rfind("3.327020438", 0), 0u);
  EXPECT_EQ(window->findChild<QLabel*>("KeptMemories")->text(),
            "The moles and grams of Fe2O3 are now memories.");

  QGuiApplication::clipboard()->clear();
  Press(Qt::Key_C, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::clipboard()->text().isEmpty(); }));
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("4 Fe + 3 O2 = 2 Fe2O3\nSpecies\tSide\t")) << copied.toStdString();
  EXPECT_TRUE(copied.contains("\nO2\treactant\t3\t31.998\t1 g\t0.031252\t1\t0\n"))
      << copied.toStdString();
  EXPECT_TRUE(copied.endsWith("Limiting reactant: O2\n"));
}

TEST_F(ReactionWindowTest, WhatCannotBeBalancedOrReadIsShownInRed) {
  ReactionWindow* window = desktop.reactions->Open("");
  EnterReaction(*window, "CO2 = CO");
  EXPECT_EQ(window->NotesLabel().text(),
            "This reaction cannot be balanced: no whole numbers give both sides the same atoms.");
  EXPECT_EQ(window->NotesLabel().palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_FALSE(window->BalancedLabel().isVisible());
  EXPECT_EQ(window->Table().rowCount(), 0);
  EXPECT_FALSE(window->findChild<QPushButton*>("Copy")->isEnabled());
  EXPECT_FALSE(window->findChild<QPushButton*>("ToMemories")->isEnabled());

  EnterReaction(*window, "H2 + O2 = H2O");
  Press(Qt::Key_Tab);
  Press(Qt::Key_Tab);
  Type("lots");
  Press(Qt::Key_Return);
  EXPECT_EQ(window->LimitingLabel().text(),
            "An amount is a number with g, mg, kg, mol or mmol: lots is none.");
  EXPECT_EQ(window->LimitingLabel().palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(Cell(*window, 2, kGramsColumn), "");
  EXPECT_FALSE(window->findChild<QPushButton*>("ToMemories")->isEnabled());
}

TEST_F(ReactionWindowTest, TheEntryLinesContextMenuOpensItsReaction) {
  desktop.window.entryLine().SetText("N2 + H2 -> NH3");
  QWidget* entry = desktop.window.entryLine().widget();
  bool offered = false;
  QTimer::singleShot(20, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) {
      if (action->text() == "Re&action...") offered = true;
    }
    QTest::keyClick(menu, 'a');
  });
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                          entry->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(entry, &event);
  EXPECT_TRUE(offered);
  ReactionWindow* window = OpenWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->BalancedLabel().text(), "N2 + 3 H2 -> 2 NH3");
}

}  // namespace
}  // namespace torvane
