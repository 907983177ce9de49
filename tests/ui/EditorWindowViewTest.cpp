/*
 * Drives the Modify Database window with mouse and keys and checks what it shows and what reaches
 * TORVANE.INI. Edit registers a callback before it opens the window from the File menu, because
 * the modal window keeps control until it closes; the callback gets the window wrapped in
 * OpenEditor and carries out the steps. A message box raised by a step is modal in turn, so its
 * answer is registered before the key that brings it up. What Save or Cancel did to the files is
 * checked after Edit has returned.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <iterator>
#include <optional>

#include "DesktopFixture.h"
#include "QtLayoutCheck.h"
#include "UserInput.h"
#include "forms/EditorWindowLayout.h"
#include "support/EditorDatabase.h"
#include "support/LayoutCheck.h"

namespace torvane {
namespace {

using testing_support::DesktopFixture;
using testing_support::FirstInkAfter;
using testing_support::Press;
using testing_support::Type;
using testing_support::WhenModalOpens;

// The Modify Database window's controls as the user sees them while it is open.
struct OpenEditor {
  explicit OpenEditor(QWidget& dialog) : dialog(dialog) {}

  // Index 0 is the category box and 1 the subcategory box; Combo(1) looks up the object named
  // "cmbCategory(1)".
  QComboBox* Combo(int index) const {
    return dialog.findChild<QComboBox*>(QStringLiteral("cmbCategory(%1)").arg(index));
  }
  // Index 0 holds the abbreviation, 1 the value and 2 the description.
  QLineEdit* Field(int index) const {
    return dialog.findChild<QLineEdit*>(QStringLiteral("txtINFO(%1)").arg(index));
  }
  QListWidget* List() const { return dialog.findChild<QListWidget*>(QStringLiteral("lstINFO")); }
  // Gives the rows as stored, with tabs between the columns, so a test compares whole lines such
  // as "R\t8.314\tgas constant". The blank line for a new entry counts as a row.
  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < List()->count(); ++i)
      lines << List()->item(i)->text();
    return lines;
  }
  // Clicks the line of an entry with the mouse; false when there is none.
  bool ClickEntry(const QString& abbreviation) const {
    for (int i = 0; i < List()->count(); ++i) {
      // The tab ends the name, so asking for "R" passes over "RG\t8.314". The comparison minds
      // letter case.
      if (!List()->item(i)->text().startsWith(abbreviation + QLatin1Char('\t'))) continue;
      // The row's rectangle is in viewport coordinates and a click outside the viewport would
      // miss, so the row is scrolled into view and the list given time to lay itself out first.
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
    // Selecting comes after the click, since the click sets the caret and would drop a selection;
    // the first typed character then replaces the old text.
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
    // Making the menu's action the active one opens its popup. The key may follow only when the
    // popup is on the screen, hence the wait.
    bar->setActiveAction(file->menuAction());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::keyClick(file, key);
  }

  // After a message box the window is active again, the window manager's work that the
  // offscreen screen leaves undone; the focus is back where it was.
  void Reactivate() const {
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }

  // Only a reference: the object must not outlive the callback that received the window.
  QWidget& dialog;
};

// While it lives, answers No to every message box that opens above the window and records it:
// for steps that must ask nothing (a question would otherwise wait for an answer forever).
class UnexpectedQuestions {
 public:
  explicit UnexpectedQuestions(const QWidget& window) {
    QObject::connect(&timer_, &QTimer::timeout, [this, &window] {
      // The editor is modal too, but the cast gives null for it, so it is left open; only message
      // boxes are recorded and closed.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box == &window) return;
      asked << box->text();
      box->reject();
    });
    // A message box runs an event loop of its own in which timers still fire, so polling every 10
    // ms reaches a box even while the step that opened it is waiting.
    timer_.start(10);
  }
  // Texts of the boxes in the order they came. A test that needs them later copies the list before
  // this object goes out of scope.
  QStringList asked;

 private:
  QTimer timer_;
};

// The widget that has the focus, by design name.
QString Focused() {
  QWidget* focused = QApplication::focusWidget();
  return focused != nullptr ? focused->objectName() : QStringLiteral("(none)");
}

// Answers the next question with Yes or No and records its text.
void AnswerNextQuestion(bool yes, QString& asked) {
  // Call this before the step that raises the question. asked is held by reference and must live
  // until then; it stays as it was when no question comes, so an empty string shows that nothing
  // was asked. The cast is unchecked: the next modal window has to be a message box with Yes and
  // No buttons.
  WhenModalOpens([yes, &asked](QWidget& modal) {
    auto& box = static_cast<QMessageBox&>(modal);
    asked = box.text();
    box.button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
  });
}

// Starts the program on the small editor database. Each test gets a fixture of its own, so what
// one test saves is not seen by the next.
class EditorWindowView : public ::testing::Test {
 protected:
  EditorWindowView() : desktop(testing_support::EditorTestDatabase()) {
    EXPECT_TRUE(desktop.Show());
  }

  // File, Modify Database; act runs while the window is open, and must close it.
  void Edit(std::function<void(const OpenEditor&)> act) {
    bool opened = false;
    // Registered before the menu is touched, because the key that chooses the item leads straight
    // into the modal window. The captured locals stay alive, as Edit is still running then.
    WhenModalOpens([&](QWidget& modal) {
      opened = true;
      // A failed ASSERT inside act leaves act alone, not the test: control comes back here, the
      // window is closed below, and the test's checks after Edit still run.
      act(OpenEditor(modal));
      if (modal.isVisible()) static_cast<QDialog&>(modal).reject();  // never leave it open
    });
    QMenu* file = desktop.window.Menu("mnuFile");
    desktop.window.Window().menuBar()->setActiveAction(file->menuAction());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::keyClick(file, 'M');
    // Without this check a menu item that opened nothing would let the test pass with none of its
    // steps carried out.
    EXPECT_TRUE(opened);
  }

  // Reads the file anew at each call, so a call after Edit sees what Save wrote.
  std::string MainFile() const { return desktop.directory.Read("TORVANE.INI"); }

  DesktopFixture desktop;
  // The text the fixture started from, for comparing with the main file after a cancelled edit.
  const std::string original = testing_support::EditorTestDatabase();
};

// The same fixture for the tests that go by the keyboard.
using EditorWindowViewTest_Keys = EditorWindowView;

TEST_F(EditorWindowView, MatchesItsDesign) {
  // Built directly, without the menu and without being opened, since only its construction is
  // compared with the design table.
  QtEditorWindow view(desktop.scale, desktop.modals);
  const int found = testing_support::ExpectViewMatchesLayout(
      editor_window::kControls, [&](std::string_view name) { return view.ControlNamed(name); });
  // The count guards the comparison itself: a control dropped from the table or not found by name
  // would change it.
  EXPECT_EQ(found, 14);
  EXPECT_EQ(view.Dialog().windowTitle(), "Modify Database");
  testing_support::ExpectDesignPlaces(editor_window::kControls, view.Dialog(), desktop.scale);
  // The function answers -1 for every name, so no control gets a tab place beyond the table's,
  // unlike the memories in the main window's test.
  const auto orders = testing_support::TabOrdersOf(editor_window::kControls, view.Dialog(),
                                                   [](auto) { return -1; });
  // chain is the order found in the dialog and design the one from the table; the first and last
  // names are then fixed, so that two equally wrong or empty lists would not pass.
  EXPECT_EQ(orders.chain, orders.design);
  EXPECT_EQ(orders.design.front(), "cmbCategory(0)");
  EXPECT_EQ(orders.design.back(), "Command1(3)");
  EXPECT_FALSE(view.categoryBox(0).widget()->isEditable()) << "a drop-down list";
  EXPECT_TRUE(view.categoryBox(1).widget()->isEditable()) << "a box with an edit field";
  QStringList items;
  for (QAction* action : view.MenuBar().actions().front()->menu()->actions()) {
    items << action->text();
  }
  EXPECT_EQ(view.MenuBar().actions().front()->text(), "&File");
  EXPECT_EQ(items, (QStringList{"&Save", "&Cancel"}));
  // The field has no caption of its own, so a screen reader depends on the accessible name given
  // to it.
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(view.field(1).widget());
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
    // The answer must be waiting before Tab is pressed: leaving the field stores the entry, and
    // storing under a changed name asks at once.
    AnswerNextQuestion(true, asked);
    QTest::keyClick(editor.Field(0), Qt::Key_Tab);  // leaving the field stores the entry
    EXPECT_TRUE(editor.Lines().contains("RG\t8.314\tgas constant"));
    EXPECT_FALSE(editor.Lines().contains("R\t8.314\tgas constant"));
    editor.ChooseFromFile('S');
    EXPECT_FALSE(editor.dialog.isVisible());
  });
  EXPECT_EQ(asked, "Do you want to replace R with RG?");
  const std::string saved = MainFile();
  EXPECT_NE(saved.find("RG=8.314|gas constant"), std::string::npos) << saved;
  // The line break ties the search to the start of a line, so a longer name that merely ends in R
  // would not count as the old entry.
  EXPECT_EQ(saved.find("\nR=8.314"), std::string::npos);
}

TEST_F(EditorWindowView, NoKeepsTheOldEntryBesideTheCopy) {
  QString asked;
  Edit([&](const OpenEditor& editor) {
    ASSERT_TRUE(editor.ClickEntry("R"));
    editor.Retype(0, "RR");
    // No refuses only the replacement. The entry is still stored under its new name, so R and RR
    // stand side by side with the same value and description.
    AnswerNextQuestion(false, asked);
    QTest::keyClick(editor.Field(0), Qt::Key_Tab);
    EXPECT_TRUE(editor.Lines().contains("RR\t8.314\tgas constant"));
    EXPECT_TRUE(editor.Lines().contains("R\t8.314\tgas constant"));
    editor.ChooseFromFile('S');
  });
  // Shows that the question did come up; had nothing been asked, both entries could be there for
  // another reason.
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
    // ClickEntry returning false is the proof that the line is gone, beyond the count having
    // dropped by one.
    EXPECT_FALSE(editor.ClickEntry("NA"));
    EXPECT_EQ(QApplication::activeModalWidget(), &editor.dialog) << "no question";
    editor.ChooseFromFile('S');
  });
  EXPECT_EQ(MainFile().find("NA="), std::string::npos);
}

TEST_F(EditorWindowView, CancelLeavesTheMainFileAsItWas) {
  Edit([&](const OpenEditor& editor) {
    // The button empties the way for a new entry and puts the focus into the abbreviation field,
    // which the following keys rely on.
    editor.Click("Command1(3)");  // OK: a new entry
    EXPECT_TRUE(editor.Field(0)->hasFocus());
    QTest::keyClicks(editor.Field(0), "KB");
    QTest::keyClick(editor.Field(0), Qt::Key_Return);  // on to the value
    EXPECT_TRUE(editor.Field(1)->hasFocus());
    QTest::keyClicks(editor.Field(1), "1.38E-23");
    QTest::keyClick(editor.Field(1), Qt::Key_Return);  // stores it
    // The line ends in a tab because the description column is there even when it is empty.
    EXPECT_TRUE(editor.Lines().contains("KB\t1.38E-23\t"));
    // A deletion joins the addition, so the comparison with the original covers both kinds of
    // change.
    ASSERT_TRUE(editor.ClickEntry("c"));
    editor.Click("Command1(2)");
    editor.ChooseFromFile('C');
    EXPECT_FALSE(editor.dialog.isVisible());
  });
  EXPECT_EQ(MainFile(), original) << "byte for byte";
  EXPECT_NE(desktop.directory.Read("TORVANE.IN_").find("KB=1.38E-23"), std::string::npos)
      << "the working copy holds the changes";
  // While the window is open the changes go to the working copy. After Cancel the session must
  // name the main file again, or later reads would take the abandoned changes.
  EXPECT_EQ(desktop.session->ini.CurrentIniFile(), desktop.directory.File("TORVANE.INI"));
}

TEST_F(EditorWindowView, ChoosingAnotherCategoryShowsItsSubcategories) {
  Edit([&](const OpenEditor& editor) {
    QComboBox* category = editor.Combo(0);
    category->setFocus();
    // Up on the closed drop-down list chooses the category before Constants, and that choice alone
    // refills the subcategory box and the entry list.
    QTest::keyClick(category, Qt::Key_Up);  // Examples
    EXPECT_EQ(category->currentText(), "Examples");
    EXPECT_EQ(editor.Combo(1)->currentText(), "Basics");
    EXPECT_TRUE(editor.Lines().contains("water\tMW(H2O)\tmolar mass of water"));
    QComboBox* subcategory = editor.Combo(1);
    QString asked;
    AnswerNextQuestion(false, asked);
    Press(Qt::Key_Tab);  // on to the subcategory box, as the user goes there
    // Press and Type name no widget, so the test stops here if the focus is elsewhere; the keys
    // would otherwise end up in another control.
    ASSERT_EQ(QApplication::focusWidget(), subcategory);
    // Selects the text in the box so that the typed name replaces "Basics" instead of being added
    // to it.
    Press(Qt::Key_A, Qt::ControlModifier);
    Type("Redox");
    Press(Qt::Key_Return);
    EXPECT_EQ(asked, "Do you want to create a new category of Examples?");
    EXPECT_EQ(subcategory->count(), 2) << "No: nothing was added";
    editor.ChooseFromFile('C');
  });
  EXPECT_EQ(MainFile(), original);
}

TEST_F(EditorWindowViewTest_Keys, EnterInTheSubcategoryBoxChoosesTheTypedOneOrCreatesIt) {
  QStringList asked;
  Edit([&](const OpenEditor& editor) {
    QComboBox* subcategory = editor.Combo(1);
    subcategory->setFocus();
    // The cases run in this order in one window and build on each other: Newcat, made by the
    // second, must still be there, as the last item, after the third has been refused.
    const struct {
      const char* typed;
      bool yes;
      QString chosen;
      QString question;
    } cases[] = {
        {" metals ", false, "Metals", ""},  // blanks and letter case aside
        {"Newcat", true, "Newcat", "Do you want to create a new category of Constants?"},
        {"Other", false, "Newcat", "Do you want to create a new category of Constants?"},
    };
    for (const auto& c : cases) {
      QString question;
      // An answer is registered only where a question is due. For " metals " none is expected, and
      // question has to stay empty.
      if (!c.question.isEmpty()) AnswerNextQuestion(c.yes, question);
      Press(Qt::Key_A, Qt::ControlModifier);
      Type(QString::fromLatin1(c.typed));
      Press(Qt::Key_Return);
      EXPECT_EQ(question, c.question) << c.typed;
      if (c.question.isEmpty()) {
        EXPECT_EQ(subcategory->currentText(), c.chosen) << c.typed;
      } else if (c.yes) {
        EXPECT_EQ(subcategory->currentText(), c.chosen) << c.typed;
        // Only the blank line for a new entry remains, which shows that the list has changed over
        // to the new subcategory.
        EXPECT_EQ(editor.Lines(), QStringList{""}) << "a new subcategory has no entries yet";
      }
      asked << question;
      // The message box took the activation from the editor; without this the keys of the next
      // case would not reach the subcategory box.
      editor.Reactivate();
      EXPECT_EQ(QApplication::focusWidget(), subcategory) << c.typed;
    }
    EXPECT_TRUE(editor.Lines().isEmpty() || editor.Lines().front() == "");
    EXPECT_EQ(subcategory->findText("Newcat"), subcategory->count() - 1);
    EXPECT_EQ(subcategory->findText("Other"), -1) << "No adds nothing";
    editor.ChooseFromFile('C');
  });
}

TEST_F(EditorWindowViewTest_Keys, TabFromTheValueReachesTheDescription) {
  QStringList questions;
  Edit([&](const OpenEditor& editor) {
    // Lives only inside the callback, so it watches exactly these steps. A question brought up by
    // storing a half-filled entry would be recorded here instead of stopping the test.
    UnexpectedQuestions unexpected(editor.dialog);
    editor.Click("Command1(3)");  // OK: a new entry
    ASSERT_EQ(Focused(), "txtINFO(0)");
    Type("MYK");
    Press(Qt::Key_Return);
    ASSERT_EQ(Focused(), "txtINFO(1)");
    Type("42");
    // Storing updates the list while the focus is moving. The entry must be stored and the focus
    // must still land in the description, or the words typed next would go astray.
    Press(Qt::Key_Tab);  // stores the entry on the way
    EXPECT_EQ(Focused(), "txtINFO(2)") << "the focus stays where the user put it";
    Type("my test constant");
    // Leaving the description stores the entry a second time, now complete: the line goes from MYK
    // and 42 alone to the one with the text.
    Press(Qt::Key_Tab);
    QApplication::processEvents();
    // Copied out because the watcher ends with the callback, while the check follows after Edit.
    questions = unexpected.asked;
    EXPECT_TRUE(editor.Lines().contains("MYK\t42\tmy test constant"))
        << editor.Lines().join('|').toStdString();
    EXPECT_EQ(editor.Field(0)->text(), "MYK");
    editor.ChooseFromFile('S');
  });
  EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
  // In the file an entry is name=value|description on a line of its own.
  EXPECT_NE(MainFile().find("\nMYK=42|my test constant"), std::string::npos) << MainFile();
}

TEST_F(EditorWindowViewTest_Keys, AConstantsAbbreviationWithABlankIsRefused) {
  QString told;
  Edit([&](const OpenEditor& editor) {
    editor.Click("Command1(3)");
    Type("MY K");
    // Return in the abbreviation only moves on to the value. The blank is refused when the entry
    // is stored, at the second Return, so the box is awaited just before that one.
    Press(Qt::Key_Return);
    Type("1");
    WhenModalOpens([&](QWidget& modal) {
      told = static_cast<QMessageBox&>(modal).text();
      static_cast<QMessageBox&>(modal).accept();
    });
    Press(Qt::Key_Return);
    editor.Reactivate();
    EXPECT_FALSE(editor.Lines().contains("MY K\t1\t"));

    // Examples are named by their description-like keys: blanks are theirs.
    editor.Combo(0)->setFocus();
    // One step up from Constants. The same kind of name with a blank is accepted here, so the rule
    // depends on the category.
    Press(Qt::Key_Up);  // Examples
    editor.Click("Command1(3)");
    Type("two waters");
    Press(Qt::Key_Return);
    Type("2*MW(H2O)");
    Press(Qt::Key_Return);
    EXPECT_TRUE(editor.Lines().contains("two waters\t2*MW(H2O)\t"));
    editor.ChooseFromFile('S');
  });
  // The message has to name both the refused abbreviation and the reason.
  EXPECT_TRUE(told.contains("MY K")) << told.toStdString();
  EXPECT_TRUE(told.contains("blank")) << told.toStdString();
  EXPECT_EQ(MainFile().find("MY K="), std::string::npos);
  EXPECT_NE(MainFile().find("two waters=2*MW(H2O)"), std::string::npos);
}

TEST_F(EditorWindowViewTest_Keys, TheKeyboardMovesThroughTheListAndOutOfItAndEscapeCloses) {
  bool closed = false;
  Edit([&](const OpenEditor& editor) {
    // The description is the last stop before the list, so one Tab enters it.
    editor.Field(2)->setFocus();
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), "lstINFO");
    Press(Qt::Key_Down);  // from the blank line to the first entry, shown in the fields
    // Row 0 is the blank line, so Down reaches row 1, the entry "c"; the next Down gives NA on row
    // 2. Moving the current row fills the fields without a click.
    EXPECT_EQ(editor.List()->currentRow(), 1);
    EXPECT_EQ(editor.Field(0)->text(), "c");
    Press(Qt::Key_Down);
    EXPECT_EQ(editor.Field(0)->text(), "NA");
    EXPECT_EQ(editor.Field(1)->text(), "6.022E23");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "Command1(2)") << "Tab leaves the list";
    Press(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), "lstINFO");
    Press(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), "txtINFO(2)") << "so does Shift+Tab";
    Press(Qt::Key_Tab);
    Press(Qt::Key_Escape);
    // Taken at once, because Edit itself closes a window that is still visible after the callback;
    // looking later would always find it closed.
    closed = !editor.dialog.isVisible();
  });
  EXPECT_TRUE(closed) << "Escape closes the editor from its list";
  // Escape counts as Cancel: the main file is untouched and the session names it again.
  EXPECT_EQ(MainFile(), original);
  EXPECT_EQ(desktop.session->ini.CurrentIniFile(), desktop.directory.File("TORVANE.INI"));
}

TEST_F(EditorWindowViewTest_Keys, TheColumnsStandBelowTheirFieldsAndEveryRowShowsWhole) {
  std::string many = testing_support::EditorTestDatabase();
  std::string physical = "[Constants-Physical]\n";
  // Adds K0 to K19 with values such as 1.5 for K1, so that the list has more rows to scroll, and
  // LONG, whose 39 digits do not fit the value column.
  for (int i = 0; i < 20; ++i)
    physical +=
        "K" + std::to_string(i) + "=" + std::to_string(i) + ".5|entry " + std::to_string(i) + "\n";
  physical += "LONG=123456789012345678901234567890123456789|the long one\n";
  // Only the heading is replaced, by itself plus the new lines, so the section's own entries
  // follow them.
  many.replace(many.find("[Constants-Physical]\n"), std::string("[Constants-Physical]\n").size(),
               physical);
  // Written after the main window is up but before the editor opens, so it is the editor that
  // reads the longer section.
  desktop.directory.Write("TORVANE.INI", many);
  Edit([&](const OpenEditor& editor) {
    QListWidget* list = editor.List();
    ASSERT_TRUE(editor.ClickEntry("K1"));  // its value shows in the value field
    QApplication::processEvents();
    // Where the value's text begins in the field (inside its frame), and in the list line of
    // the same entry.
    QLineEdit* value = editor.Field(1);
    ASSERT_EQ(value->text(), "1.5");
    const QImage field = value->grab().toImage();
    // A pixel near the right edge, where the short value 1.5 does not reach, gives the field's
    // background colour.
    const QRgb base = field.pixel(field.width() - 4, field.height() / 2);
    // The search begins at x = 3, past the frame, and keeps to the middle third of the height, so
    // the border is not taken for text.
    const int fieldInk = FirstInkAfter(field, 3, field.height() / 3, field.height() * 2 / 3, base);
    ASSERT_GE(fieldInk, 0);
    // Field and list have coordinates of their own; both places are turned into the dialog's
    // before they are compared.
    const QPoint fieldText = value->mapTo(&editor.dialog, QPoint(fieldInk, 0));
    // The line of another entry, K0, drawn neither chosen nor current.
    int line = -1;
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->text().startsWith("K0\t")) line = i;
    }
    ASSERT_GE(line, 0);
    // A chosen line is drawn on a highlight, which would count as ink from its first pixel.
    list->clearSelection();
    QApplication::processEvents();
    const QImage lines = list->viewport()->grab().toImage();
    const QRgb white = lines.pixel(lines.width() - 3, lines.height() - 3);
    const QRect band = list->visualItemRect(list->item(line));
    // The search starts 8 pixels beyond the name, so the ink found belongs to the value and not to
    // K0.
    const int afterName = QFontMetrics(list->font()).horizontalAdvance("K0") + 8;
    const int ink = FirstInkAfter(lines, afterName, band.top(), band.bottom(), white);
    ASSERT_GE(ink, 0);
    const int listText = list->viewport()->mapTo(&editor.dialog, QPoint(ink, 0)).x();
    // Three pixels are allowed because the first strokes of two different characters need not
    // begin at the same distance from the column's edge.
    EXPECT_LE(std::abs(listText - fieldText.x()), 3)
        << "list " << listText << ", field " << fieldText.x();

    // A value longer than its column ends short of the description's.
    int longLine = -1;
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->text().startsWith("LONG\t")) longLine = i;
    }
    ASSERT_GE(longLine, 0);
    list->scrollToItem(list->item(longLine));
    QApplication::processEvents();
    const QImage scrolled = list->viewport()->grab().toImage();
    const QRect longBand = list->visualItemRect(list->item(longLine));
    QLineEdit* description = editor.Field(2);
    // The left edge of the description field, taken through the dialog into the list's viewport,
    // is where the description column should begin.
    const int descriptionColumn =
        list->viewport()
            ->mapFrom(&editor.dialog, description->mapTo(&editor.dialog, QPoint(0, 0)))
            .x();
    // The search starts 4 pixels before that column. With the column at 200 it starts at 196:
    // digits running on would give ink at 196 to 199, while a value cut in time leaves the
    // description's own first stroke, at 200 or later.
    const int gapStart =
        FirstInkAfter(scrolled, descriptionColumn - 4, longBand.top(), longBand.bottom(), white);
    EXPECT_GE(gapStart, descriptionColumn) << "the value runs into the description";

    // Every row the list shows, it shows whole.
    const QRect view = list->viewport()->rect();
    for (int i = 0; i < list->count(); ++i) {
      const QRect row = list->visualItemRect(list->item(i));
      // Rows scrolled out of sight are passed over; of the others, none may reach below the bottom
      // edge of the viewport.
      if (row.intersects(view)) {
        EXPECT_LE(row.bottom(), view.bottom()) << "row " << i << " is cut";
      }
    }
    editor.ChooseFromFile('C');
  });
}

TEST_F(EditorWindowViewTest_Keys, AfterSaveAShortNoticeNamesTheFolderOfTheRewrittenPages) {
  for (const char* page : {"torvane.ht_", "torvanes.ht_", "torvane1.ht_"}) {
    // The page templates are copied as raw bytes into the test's directory, because saving
    // rewrites the pages from them.
    std::ifstream file(std::string(TORVANE_SOURCE_DIR) + "/data/" + page, std::ios::binary);
    desktop.directory.Write(page, std::string(std::istreambuf_iterator<char>(file), {}));
  }
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const bool save : {true, false}) {
    QString notice;
    QSize noticeSize;
    // Filled only in the Cancel pass: in the Save pass a notice is expected, and the watcher would
    // close it first. It stands outside the callback so that it also catches a box that opens
    // after the editor has closed.
    std::optional<UnexpectedQuestions> afterCancel;
    if (!save) afterCancel.emplace(desktop.window.Window());
    Edit([&](const OpenEditor& editor) {
      editor.Click("Command1(3)");
      // The first pass leaves KB in the saved file, so the second needs another name to make a new
      // entry.
      Type(save ? "KB" : "KC");
      Press(Qt::Key_Return);
      Type("1.38E-23");
      Press(Qt::Key_Return);  // stored in the working copy
      if (save) {
        // Registered after the entry is stored, just before Save, so the next modal window is the
        // notice.
        WhenModalOpens([&](QWidget& modal) {
          notice = static_cast<QMessageBox&>(modal).text();
          noticeSize = modal.size();
          static_cast<QMessageBox&>(modal).accept();
        });
      }
      editor.ChooseFromFile(save ? 'S' : 'C');
    });
    QApplication::processEvents();
    if (save) {
      EXPECT_TRUE(notice.contains(QString::fromStdString(desktop.directory.Path())))
          << notice.toStdString();
      EXPECT_LT(notice.size(), 300) << "a notice, not the index page";
      EXPECT_FALSE(notice.contains("<")) << notice.toStdString();
      EXPECT_LE(noticeSize.height(), screen.height());
      // A page found in the directory shows that the notice speaks of work really done.
      EXPECT_FALSE(desktop.directory.Read("torvane1.htm").empty()) << "the pages were written";
    } else {
      EXPECT_TRUE(afterCancel->asked.isEmpty()) << afterCancel->asked.join('|').toStdString();
    }
  }
}

TEST_F(EditorWindowViewTest_Keys, ScreenReadersHearWhatEachControlIsFor) {
  Edit([&](const OpenEditor& editor) {
    auto labelOf = [](QWidget* widget) {
      // Follows the relation from a control to the label that describes it; without one the empty
      // string makes the comparison fail.
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
      const auto labels = accessible->relations(QAccessible::Label);
      return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
    };
    EXPECT_EQ(labelOf(editor.Combo(0)), "Category:");
    EXPECT_EQ(labelOf(editor.Combo(1)), "Subcategory:");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(editor.List());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->childCount(), 0);
    // An empty line would give a screen reader nothing to say, so it has a spoken name, though its
    // text in the list stays empty.
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "New entry") << "the blank line";
    editor.ChooseFromFile('C');
  });
}

}  // namespace
}  // namespace torvane
