/*
 * Works the Modify Database window with mouse and keyboard as a user would, then checks the
 * database files it leaves in the fixture's folder. Edit opens the window from the main menu and
 * runs a test's steps inside the window's own event loop, where OpenEditor finds the controls by
 * object name. A step that raises a question needs AnswerNextQuestion called before it, because
 * the question blocks until it is answered. What was saved or dropped is checked after Edit
 * returns; the design test builds a view directly instead.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "DesktopFixture.h"
#include "QtLayoutCheck.h"
#include "forms/EditorWindowLayout.h"
#include "support/EditorDatabase.h"
#include "support/LayoutCheck.h"

namespace torvane {
namespace {

using testing_support::DesktopFixture;
using testing_support::WhenModalOpens;

// The Modify Database window's controls as the user sees them while it is open.
struct OpenEditor {
  explicit OpenEditor(QWidget& dialog) : dialog(dialog) {}

  // The index is part of the object name, as in "cmbCategory(0)". findChild gives null when no
  // child has that name, so a renamed control shows up here first.
  QComboBox* Combo(int index) const {
    return dialog.findChild<QComboBox*>(QStringLiteral("cmbCategory(%1)").arg(index));
  }
  QLineEdit* Field(int index) const {
    return dialog.findChild<QLineEdit*>(QStringLiteral("txtINFO(%1)").arg(index));
  }
  QListWidget* List() const { return dialog.findChild<QListWidget*>(QStringLiteral("lstINFO")); }
  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < List()->count(); ++i)
      lines << List()->item(i)->text();
    return lines;
  }
  // Clicks the line of an entry with the mouse; false when there is none.
  bool ClickEntry(const QString& abbreviation) const {
    for (int i = 0; i < List()->count(); ++i) {
      // The tab ends the abbreviation, so looking for "R" passes over a line that starts with
      // "RG".
      if (!List()->item(i)->text().startsWith(abbreviation + QLatin1Char('\t'))) continue;
      // The click goes to a point in the viewport, so the line must be scrolled into view and the
      // pending events handled before its rectangle is read.
      List()->scrollToItem(List()->item(i));
      QApplication::processEvents();
      QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                        List()->visualItemRect(List()->item(i)).center());
      return true;
    }
    return false;
  }
  // Replaces what a field holds by typing, as the user would.
  void Retype(int index, const QString& text) const {
    QLineEdit* field = Field(index);
    QTest::mouseClick(field, Qt::LeftButton);
    // With everything selected, the first typed character replaces the old text; without it the
    // new text would be inserted into the old.
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  void Click(const char* button) const {
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
  }
  // File, then the item with that access key.
  void ChooseFromFile(char key) const {
    auto* bar = dialog.findChild<QMenuBar*>();
    QMenu* file = bar->actions().front()->menu();
    bar->setActiveAction(file->menuAction());
    // The access key is sent to the menu itself, so the menu has to be on screen first.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::keyClick(file, key);
  }

  // Only borrowed: an OpenEditor must not be used after the dialog is gone, which holds as long as
  // it stays within the function given to Edit.
  QWidget& dialog;
};

// Answers the next question with Yes or No and records its text.
void AnswerNextQuestion(bool yes, QString& asked) {
  // The lambda runs after this function has returned, so yes is copied, while asked must outlive
  // the question. WhenModalOpens notes the modal window active at this call, here the editor, and
  // so waits for a different one: the question box.
  WhenModalOpens([yes, &asked](QWidget& modal) {
    auto& box = static_cast<QMessageBox&>(modal);
    asked = box.text();
    box.button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
  });
}

class EditorWindowView : public ::testing::Test {
 protected:
  EditorWindowView() : desktop(testing_support::EditorTestDatabase()) {
    EXPECT_TRUE(desktop.Show());
  }

  // File, Modify Database; act runs while the window is open, and must close it.
  void Edit(std::function<void(const OpenEditor&)> act) {
    bool opened = false;
    // Capturing by reference works because the key press below returns only after the modal window
    // has closed, so act and opened are still alive when this runs.
    WhenModalOpens([&](QWidget& modal) {
      opened = true;
      act(OpenEditor(modal));
      // A failed ASSERT inside act leaves only act, not the test, and may skip the step that
      // closes the window. Without reject the window's loop would go on and Edit would not return.
      if (modal.isVisible()) static_cast<QDialog&>(modal).reject();  // never leave it open
    });
    QMenu* file = desktop.window.Menu("mnuFile");
    desktop.window.Window().menuBar()->setActiveAction(file->menuAction());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::keyClick(file, 'M');
    // Shows that the steps really ran; otherwise the expectations inside act would be skipped
    // unnoticed.
    EXPECT_TRUE(opened);
  }

  // Reads the file from disk at each call, so it shows what has been written and not what the
  // session holds in memory.
  std::string MainFile() const { return desktop.directory.Read("TORVANE.INI"); }

  DesktopFixture desktop;
  // The same text the fixture was given for TORVANE.INI, kept to show that a cancelled edit
  // changes nothing.
  const std::string original = testing_support::EditorTestDatabase();
};

// The view is built on its own and never shown, so its controls are compared with the design table
// without any session behind them.
TEST_F(EditorWindowView, MatchesItsDesign) {
  QtEditorWindow view(desktop.scale, desktop.modals);
  const int found = testing_support::ExpectViewMatchesLayout(
      editor_window::kControls, [&](std::string_view name) { return view.ControlNamed(name); });
  EXPECT_EQ(found, 14);
  EXPECT_EQ(view.Dialog().windowTitle(), "Modify Database");
  testing_support::ExpectDesignPlaces(editor_window::kControls, view.Dialog(), desktop.scale);
  const auto orders = testing_support::TabOrdersOf(editor_window::kControls, view.Dialog(),
                                                   [](auto) { return -1; });
  // The order in which Tab really moves through the controls must equal the order the design
  // gives.
  EXPECT_EQ(orders.chain, orders.design);
  EXPECT_EQ(orders.design.front(), "cmbCategory(0)");
  EXPECT_EQ(orders.design.back(), "Command1(3)");
  EXPECT_FALSE(view.cmbCategory(0).widget()->isEditable()) << "a drop-down list";
  EXPECT_TRUE(view.cmbCategory(1).widget()->isEditable()) << "a box with an edit field";
  QStringList items;
  for (QAction* action : view.MenuBar().actions().front()->menu()->actions()) {
    items << action->text();
  }
  EXPECT_EQ(view.MenuBar().actions().front()->text(), "&File");
  EXPECT_EQ(items, (QStringList{"&Save", "&Cancel"}));
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(view.txtINFO(1).widget());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(QAccessible::Name), "Value");
}

TEST_F(EditorWindowView, OpensOnConstantsAndRenamesWithYes) {
  QString asked;
  Edit([&](const OpenEditor& editor) {
    EXPECT_EQ(editor.dialog.windowTitle(), "Modify Database");
    EXPECT_EQ(editor.Combo(0)->currentText(), "Constants");
    EXPECT_EQ(editor.Combo(1)->currentText(), "Physical");
    EXPECT_EQ(editor.Lines().front(), "") << "the blank line first";
    EXPECT_TRUE(editor.Lines().contains("R\t8.314\tgas constant"));
    ASSERT_TRUE(editor.ClickEntry("R"));
    EXPECT_EQ(editor.Field(0)->text(), "R");
    EXPECT_EQ(editor.Field(1)->text(), "8.314");
    EXPECT_EQ(editor.Field(2)->text(), "gas constant");
    editor.Retype(0, "RG");
    // Arranged before the Tab key, since leaving the changed abbreviation field is what raises the
    // question.
    AnswerNextQuestion(true, asked);
    QTest::keyClick(editor.Field(0), Qt::Key_Tab);  // leaving the field stores the entry
    EXPECT_TRUE(editor.Lines().contains("RG\t8.314\tgas constant"));
    EXPECT_FALSE(editor.Lines().contains("R\t8.314\tgas constant"));
    editor.ChooseFromFile('S');
    EXPECT_FALSE(editor.dialog.isVisible());
  });
  EXPECT_EQ(asked, "Do you want to replace R with RG?");
  // Read only after Edit returned, when Save has closed the window. An entry is stored as
  // abbreviation=value|description.
  const std::string saved = MainFile();
  EXPECT_NE(saved.find("RG=8.314|gas constant"), std::string::npos) << saved;
  // The line break ties the match to the start of a line, so only an entry named exactly R would
  // be found.
  EXPECT_EQ(saved.find("\nR=8.314"), std::string::npos);
}

TEST_F(EditorWindowView, NoKeepsTheOldEntryBesideTheCopy) {
  QString asked;
  Edit([&](const OpenEditor& editor) {
    ASSERT_TRUE(editor.ClickEntry("R"));
    editor.Retype(0, "RR");
    // Answering No stores the entry under the new name and leaves the old one, so both lines are
    // in the list afterwards.
    AnswerNextQuestion(false, asked);
    QTest::keyClick(editor.Field(0), Qt::Key_Tab);
    EXPECT_TRUE(editor.Lines().contains("RR\t8.314\tgas constant"));
    EXPECT_TRUE(editor.Lines().contains("R\t8.314\tgas constant"));
    editor.ChooseFromFile('S');
  });
  EXPECT_FALSE(asked.isEmpty());
  EXPECT_NE(MainFile().find("RR=8.314"), std::string::npos);
  EXPECT_NE(MainFile().find("R=8.314"), std::string::npos);
}

TEST_F(EditorWindowView, DeleteTakesTheChosenEntryWithoutAsking) {
  Edit([&](const OpenEditor& editor) {
    const int before = editor.List()->count();
    editor.Click("Command1(2)");  // the blank line is chosen: nothing to delete
    EXPECT_EQ(editor.List()->count(), before);
    ASSERT_TRUE(editor.ClickEntry("NA"));
    editor.Click("Command1(2)");
    EXPECT_EQ(editor.List()->count(), before - 1);
    // ClickEntry also serves as a test of absence: it returns false when no line starts with "NA"
    // and a tab.
    EXPECT_FALSE(editor.ClickEntry("NA"));
    EXPECT_EQ(QApplication::activeModalWidget(), &editor.dialog) << "no question";
    editor.ChooseFromFile('S');
  });
  EXPECT_EQ(MainFile().find("NA="), std::string::npos);
}

TEST_F(EditorWindowView, CancelLeavesTheMainFileAsItWas) {
  Edit([&](const OpenEditor& editor) {
    editor.Click("Command1(3)");  // OK: a new entry
    EXPECT_TRUE(editor.Field(0)->hasFocus());
    QTest::keyClicks(editor.Field(0), "KB");
    QTest::keyClick(editor.Field(0), Qt::Key_Return);  // on to the value
    EXPECT_TRUE(editor.Field(1)->hasFocus());
    QTest::keyClicks(editor.Field(1), "1.38E-23");
    QTest::keyClick(editor.Field(1), Qt::Key_Return);  // stores it
    // No description was entered, so the line ends with the tab that would come before it.
    EXPECT_TRUE(editor.Lines().contains("KB\t1.38E-23\t"));
    // Cancel has to undo a removal as well as the addition above, so both kinds of change are made
    // before it.
    ASSERT_TRUE(editor.ClickEntry("c"));
    editor.Click("Command1(2)");
    editor.ChooseFromFile('C');
    EXPECT_FALSE(editor.dialog.isVisible());
  });
  EXPECT_EQ(MainFile(), original) << "byte for byte";
  // Edits go to TORVANE.IN_, which still holds them after Cancel; the main file is untouched and
  // is the session's current file again.
  EXPECT_NE(desktop.directory.Read("TORVANE.IN_").find("KB=1.38E-23"), std::string::npos)
      << "the working copy holds the changes";
  EXPECT_EQ(desktop.session->ini.CurrentIniFile(), desktop.directory.File("TORVANE.INI"));
}

TEST_F(EditorWindowView, ChoosingAnotherCategoryShowsItsSubcategories) {
  Edit([&](const OpenEditor& editor) {
    QComboBox* category = editor.Combo(0);
    category->setFocus();
    // One step up from Constants. The change alone refills the second box and the list, with no
    // further key needed.
    QTest::keyClick(category, Qt::Key_Up);  // Examples
    EXPECT_EQ(category->currentText(), "Examples");
    EXPECT_EQ(editor.Combo(1)->currentText(), "Basics");
    EXPECT_TRUE(editor.Lines().contains("water\tMW(H2O)\tmolar mass of water"));
    QComboBox* subcategory = editor.Combo(1);
    QString asked;
    AnswerNextQuestion(false, asked);
    subcategory->lineEdit()->selectAll();
    QTest::keyClicks(subcategory->lineEdit(), "Redox");
    // Enter on a name that is not in the list raises the question, so its answer was arranged
    // before the typing began.
    QTest::keyClick(subcategory->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(asked, "Do you want to create a new category of Examples?");
    EXPECT_EQ(subcategory->count(), 2) << "No: nothing was added";
    editor.ChooseFromFile('C');
  });
  EXPECT_EQ(MainFile(), original);
}

}  // namespace
}  // namespace torvane
