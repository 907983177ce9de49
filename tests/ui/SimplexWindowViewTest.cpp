/*
 * Drives the simplex window the way a user would and checks both the window and what reaches the
 * main window's memory list. Most tests hand SolveWith an equation and a function; the equation is
 * entered in the main window, and the function clicks and types in the modal window through
 * OpenSimplex while that window is open. After SolveWith returns, the window is gone and the test
 * looks at the memories: one after cmd_save, none after cmd_cancel or Escape. One test builds the
 * view directly to compare it with its layout table, and another turns Quick Simplex on and
 * expects no window.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DesktopFixture.h"
#include "QtLayoutCheck.h"
#include "forms/SimplexWindowLayout.h"
#include "support/LayoutCheck.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::DesktopFixture;
using testing_support::WhenModalOpens;

// The simplex window's controls as the user sees them while it is open.
struct OpenSimplex {
  // Keeps only a reference to the dialog, so it is usable just for the length of the callback it
  // is passed to.
  explicit OpenSimplex(QWidget& dialog) : dialog(dialog) {}
  QPushButton* Button(const char* name) const { return dialog.findChild<QPushButton*>(name); }
  QLineEdit* Field(const char* name) const { return dialog.findChild<QLineEdit*>(name); }
  // Dereferences what findChild returns without a check, so label must be the object name of an
  // existing QLabel.
  QString Text(const char* label) const { return dialog.findChild<QLabel*>(label)->text(); }
  void Click(const char* button) const { QTest::mouseClick(Button(button), Qt::LeftButton); }
  QWidget& dialog;
};

// GoogleTest builds a new fixture for each test, so an option changed in one does not carry over
// to the next and the memory counts start from a fresh desktop.
class SimplexWindowView : public ::testing::Test {
 protected:
  SimplexWindowView() : desktop(testing_support::ShippedDatabaseText()) {
    EXPECT_TRUE(desktop.Show());
    desktop.session->options.QuickSimplex = false;  // the window shows only then
  }

  // Enters line; while the simplex window is open, act runs on it (and must close it).
  void SolveWith(const std::string& line, std::function<void(const OpenSimplex&)> act) {
    bool opened = false;
    // Has to be set up before Enter, because opened is checked as soon as Enter returns. The
    // lambda refers to locals of this call, so it must run before SolveWith ends.
    WhenModalOpens([&](QWidget& modal) {
      opened = true;
      act(OpenSimplex(modal));
      // A failed ASSERT inside act returns from act alone and would leave the window up; rejecting
      // it here lets Enter come back. A window that act already closed is left alone.
      if (modal.isVisible()) static_cast<QDialog&>(modal).reject();  // never leave it open
    });
    desktop.Enter(line);
    EXPECT_TRUE(opened);
  }

  DesktopFixture desktop;
};

TEST_F(SimplexWindowView, MatchesItsDesign) {
  QtSimplexWindow view(desktop.scale, desktop.modals);
  const int found = testing_support::ExpectViewMatchesLayout(
      simplex_window::kControls, [&](std::string_view name) { return view.ControlNamed(name); });
  EXPECT_EQ(found, 12);
  EXPECT_EQ(view.Dialog().windowTitle(), "Simplex Calculation");
  auto* frame = view.Dialog().findChild<QGroupBox*>("simplex_frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->title(), "Simplex calculation data");
  EXPECT_EQ(view.startBox().widget()->parentWidget(), frame) << "the fields sit in the frame";
  testing_support::ExpectDesignPlaces(simplex_window::kControls, view.Dialog(), desktop.scale);
  // Compares the order Tab really follows with the order the layout table asks for, then pins that
  // order by name so that both cannot change together unnoticed.
  const auto orders = testing_support::TabOrdersOf(simplex_window::kControls, view.Dialog(),
                                                   [](auto) { return -1; });
  EXPECT_EQ(orders.chain, orders.design);
  EXPECT_EQ(orders.design, (std::vector<std::string>{"entry_x0", "entry_xinit", "cmd_ok",
                                                     "cmd_cancel", "cmd_save"}));
  EXPECT_TRUE(view.startBox().HasFocus());
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(view.startBox().widget());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(QAccessible::Name), "starting guess for x?");
}

TEST_F(SimplexWindowView, GoContinueAndSaveKeepTheSolution) {
  SolveWith("X^2=2", [](const OpenSimplex& simplex) {
    EXPECT_EQ(simplex.dialog.windowTitle(), "Simplex Calculation");
    EXPECT_TRUE(simplex.dialog.isModal());
    EXPECT_EQ(simplex.Text("label_formula"), "X^2=2");
    EXPECT_EQ(simplex.Field("entry_x0")->text(), "0");
    EXPECT_EQ(simplex.Button("cmd_ok")->text(), "Go");
    simplex.Click("cmd_ok");
    EXPECT_EQ(simplex.Button("cmd_ok")->text(), "Continue");
    EXPECT_TRUE(simplex.Button("cmd_ok")->isVisible());
    EXPECT_TRUE(simplex.Text("label_x").startsWith("x =1.41"))
        << simplex.Text("label_x").toStdString();
    EXPECT_TRUE(simplex.Text("label_error").startsWith("error ="));
    EXPECT_TRUE(simplex.Text("label_step").startsWith("step ="));
    // A second batch on the same equation: Continue must keep its caption and the window must stay
    // open until Save.
    simplex.Click("cmd_ok");
    EXPECT_EQ(simplex.Button("cmd_ok")->text(), "Continue");
    simplex.Click("cmd_save");
    EXPECT_FALSE(simplex.dialog.isVisible());
  });
  ASSERT_EQ(desktop.window.memoryList().ListCount(), 1);
  EXPECT_EQ(desktop.window.memoryList().Item(0), "M1: 1.41421\tX^2=2");
  EXPECT_TRUE(desktop.window.errorLabel().Visible());
}

TEST_F(SimplexWindowView, CancelGivesNoResult) {
  SolveWith("X^2=2", [](const OpenSimplex& simplex) {
    // Runs a batch first, so there is already an x to throw away when Cancel is clicked.
    simplex.Click("cmd_ok");
    simplex.Click("cmd_cancel");
  });
  EXPECT_EQ(desktop.window.memoryList().ListCount(), 0);
}

TEST_F(SimplexWindowView, ClosingTheWindowOtherwiseGivesNoResult) {
  SolveWith("X^2=2", [](const OpenSimplex& simplex) {
    simplex.Click("cmd_ok");
    // Sent to the dialog itself, so the window closes without any of its buttons being clicked.
    QTest::keyClick(&simplex.dialog, Qt::Key_Escape);
    EXPECT_FALSE(simplex.dialog.isVisible());
  });
  EXPECT_EQ(desktop.window.memoryList().ListCount(), 0);
}

TEST_F(SimplexWindowView, EnterMovesFromFieldToFieldAndThenStartsTheSearch) {
  SolveWith("X^2=2", [](const OpenSimplex& simplex) {
    QLineEdit* start = simplex.Field("entry_x0");
    start->setFocus();
    // In a QDialog, Return in a line edit can set off the default button; here it must only pass
    // the focus on, from entry_x0 to entry_xinit to cmd_ok.
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_TRUE(simplex.Field("entry_xinit")->hasFocus());
    EXPECT_TRUE(simplex.dialog.isVisible()) << "Enter in a field is no button's";
    QTest::keyClick(simplex.Field("entry_xinit"), Qt::Key_Return);
    EXPECT_TRUE(simplex.Button("cmd_ok")->hasFocus());
    QTest::keyClick(simplex.Button("cmd_ok"), Qt::Key_Return);
    EXPECT_EQ(simplex.Button("cmd_ok")->text(), "Continue");
    simplex.Click("cmd_save");
  });
  EXPECT_EQ(desktop.window.memoryList().ListCount(), 1);
}

TEST_F(SimplexWindowView, OnlyTheUsersEditsStartTheSearchAfresh) {
  SolveWith("X^2=2", [](const OpenSimplex& simplex) {
    simplex.Click("cmd_ok");
    QLineEdit* start = simplex.Field("entry_x0");
    // QLineEdit's setText emits textChanged but not textEdited, while typed keys emit both, which
    // is how a program's change can be told from a user's.
    start->setText("5");  // as the logic would set it
    EXPECT_EQ(simplex.Button("cmd_ok")->text(), "Continue");
    start->setFocus();
    // End drops any selection and puts the cursor last, so the typed 1 turns 5 into 51 and does
    // not replace it.
    QTest::keyClick(start, Qt::Key_End);
    QTest::keyClicks(start, "1");
    EXPECT_EQ(simplex.Button("cmd_ok")->text(), "Go");
    QTest::keyClicks(simplex.Field("entry_xinit"), "0.5");
    EXPECT_EQ(simplex.Button("cmd_ok")->text(), "Go");
    simplex.Click("cmd_ok");
    // Even from a start of 51 one batch comes back to the positive root, 1.41.
    EXPECT_TRUE(simplex.Text("label_x").startsWith("x =1.41"));
    simplex.Click("cmd_save");
  });
  EXPECT_EQ(desktop.window.memoryList().ListCount(), 1);
}

TEST_F(SimplexWindowView, ASolvedEquationMovesTheFocusToSave) {
  // Zero, the start value that entry_x0 shows for X^2=2 above, already solves this equation, so a
  // single Go is enough to settle it.
  SolveWith("X^2=0", [](const OpenSimplex& simplex) {
    simplex.Click("cmd_ok");
    EXPECT_TRUE(simplex.Button("cmd_save")->hasFocus());
    simplex.Click("cmd_save");
  });
  ASSERT_EQ(desktop.window.memoryList().ListCount(), 1);
  EXPECT_EQ(desktop.window.memoryList().Item(0), "M1: 0.00000\tX^2=0");
}

TEST_F(SimplexWindowView, QuickSimplexShowsNoWindow) {
  // Undoes the fixture's setting, so the equation is solved within Enter and its memory is there
  // with no button clicked.
  desktop.session->options.QuickSimplex = true;
  desktop.Enter("X^2=2");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(desktop.window.memoryList().ListCount(), 1);
  EXPECT_EQ(desktop.window.memoryList().Item(0), "M1: 1.41421\tX^2=2");
}

TEST_F(SimplexWindowView, EnterAfterEachBatchGoesOnAndOnceSettledSaves) {
  QStringList focusAfterBatches;
  bool savedOnEnter = false;
  SolveWith("X^2=2", [&](const OpenSimplex& simplex) {
    simplex.Field("entry_x0")->setFocus();
    // Looks the focus up anew at each call, since every Return may have moved it.
    auto press = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    press();  // on to the step
    press();  // on to Go
    ASSERT_EQ(QApplication::focusWidget(), simplex.Button("cmd_ok"));
    // The limit of 20 ends the test if the search never settles; savedOnEnter then stays false and
    // the recorded focus names are printed.
    for (int batch = 0; batch < 20 && simplex.dialog.isVisible(); ++batch) {
      // Checked before the batch press, so the Return that saves adds no entry and the last name
      // in the list is the focus left by the final batch.
      if (QApplication::focusWidget() == simplex.Button("cmd_save")) {
        press();
        savedOnEnter = !simplex.dialog.isVisible();
        break;
      }
      press();  // Go, then Continue
      // The window closed although the focus was not on Save, so Return reached something else;
      // savedOnEnter stays false.
      if (!simplex.dialog.isVisible()) {
        focusAfterBatches << "(closed)";
        break;
      }
      QWidget* focused = QApplication::focusWidget();
      focusAfterBatches << (focused != nullptr ? focused->objectName() : "(none)");
    }
  });
  EXPECT_TRUE(savedOnEnter) << focusAfterBatches.join(' ').toStdString();
  EXPECT_FALSE(focusAfterBatches.contains("cmd_cancel"))
      << focusAfterBatches.join(' ').toStdString();
  // One batch does not settle X^2=2, so the focus stays on cmd_ok and the next Return continues
  // the search.
  EXPECT_EQ(focusAfterBatches.front(), "cmd_ok");
  EXPECT_EQ(focusAfterBatches.back(), "cmd_save") << "settled: Save is next";
  ASSERT_EQ(desktop.window.memoryList().ListCount(), 1) << "the result was kept";
  EXPECT_EQ(desktop.window.memoryList().Item(0), "M1: 1.41421\tX^2=2");
}

TEST_F(SimplexWindowView, ScreenReadersTellTheResultLabelsApartBeforeTheSearch) {
  SolveWith("X^2=2", [](const OpenSimplex& simplex) {
    auto nameOf = [&](const char* label) {
      return QAccessible::queryAccessibleInterface(simplex.dialog.findChild<QLabel*>(label))
          ->text(QAccessible::Name);
    };
    // Read before Go, when there are no results yet to tell the three labels apart.
    const QStringList before = {nameOf("label_x"), nameOf("label_error"), nameOf("label_step")};
    EXPECT_FALSE(before[0].isEmpty());
    EXPECT_NE(before[0], before[1]);
    EXPECT_NE(before[1], before[2]);
    EXPECT_NE(before[0], before[2]);
    simplex.Click("cmd_ok");
    EXPECT_TRUE(nameOf("label_x").startsWith("x =1.41")) << "then they read as they show";
    simplex.Click("cmd_cancel");
  });
}

}  // namespace
}  // namespace torvane
