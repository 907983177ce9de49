/*
 * Works the main window as a user does, with keys and mouse, and checks its lists, labels, menus,
 * clipboard and what screen readers are told. The fixture shows the window on the shipped
 * database; desktop.Enter runs a line, while SetText only fills the entry line. Helpers scroll to
 * list rows and open menus before any input is sent, since rows are laid out late and a popup
 * takes keys only once it is on the screen. Some tests set the session's flags or exit handler
 * directly to see the window follow them.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "DesktopFixture.h"
#include "QtLayoutCheck.h"
#include "UserInput.h"
#include "config/Version.h"
#include "forms/KeyCodes.h"
#include "forms/MainWindowLayout.h"
#include "support/LayoutCheck.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::DesktopFixture;
using testing_support::FirstInkAfter;
using testing_support::Press;
using testing_support::Type;
using testing_support::WhenModalOpens;

// Each test has a window and a session of its own, so memory numbers start at M1 every time.
class MainWindowView : public ::testing::Test {
 protected:
  MainWindowView() : desktop(testing_support::ShippedDatabaseText()) {
    EXPECT_TRUE(desktop.Show());
  }

  QMainWindow& Window() { return desktop.window.Window(); }

  // A user's click (or double click) on a line of a list, through the window as a mouse gives it.
  void ClickLine(QtListBox& list, int row, bool twice = false) {
    QListWidget* widget = list.widget();
    QApplication::processEvents();  // a list lays out its new lines late
    // Must precede the rectangle below, which is given in the viewport's coordinates as scrolled
    // at that moment.
    widget->scrollToItem(widget->item(row));
    const QRect line = widget->visualItemRect(widget->item(row));
    // A long line reaches past the list's right edge: click where it shows.
    const QPoint inside(std::min(line.center().x(), widget->viewport()->width() / 2),
                        line.center().y());
    // The event goes to the top-level window, and Qt finds the widget under the point. A list
    // covered by another control would therefore not get the click, as with a real mouse.
    const QPoint at = widget->viewport()->mapTo(&Window(), inside);
    if (twice) {
      // This sends a full click and then the double click, so the list handles both, as it does
      // for a user.
      QTest::mouseDClick(Window().windowHandle(), Qt::LeftButton, {}, at);
    } else {
      QTest::mouseClick(Window().windowHandle(), Qt::LeftButton, {}, at);
    }
  }

  // Opens a menu of the menu bar as the user does, then presses key in it.
  QMenu* OpenMenu(std::string_view menuName) {
    // The popup is returned so that the caller can send its key to it; keys given to the main
    // window would not choose an item.
    QMenu* menu = desktop.window.Menu(menuName);
    Window().menuBar()->setActiveAction(menu->menuAction());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    return menu;
  }
  void ChooseFromMenu(std::string_view menuName, char key) {
    QTest::keyClick(OpenMenu(menuName), key);
  }
  // Items without an access key: the arrow keys go to the item, Enter chooses it.
  void ChooseFromMenu(std::string_view menuName, const QString& caption) {
    QMenu* menu = OpenMenu(menuName);
    for (QAction* action : menu->actions()) {
      // The whole caption is compared, and the active item is the one Enter will choose.
      if (action->text() == caption) menu->setActiveAction(action);
    }
    ASSERT_EQ(menu->activeAction()->text(), caption);
    QTest::keyClick(menu, Qt::Key_Return);
  }

  std::string EntryText() { return desktop.window.entryLine().Text(); }

  // The lines of sideList the filter shows.
  QStringList ShownEntries() {
    QStringList shown;
    QListWidget* list = desktop.window.sideList().widget();
    for (int row = 0; row < list->count(); ++row) {
      // The filter hides rows and does not remove them, so ListCount still counts the full list
      // while this gives what the user sees.
      if (!list->isRowHidden(row)) shown << list->item(row)->text();
    }
    return shown;
  }
  int RowOf(QtListBox& list, const std::string& start) {
    for (int i = 0; i < list.ListCount(); ++i) {
      // True only when the line begins with start. A tab at its end, as in "NA\t", keeps longer
      // names out.
      if (list.Item(i).rfind(start, 0) == 0) return i;
    }
    return -1;
  }

  DesktopFixture desktop;
};

// Gives the memories place 1, right after the entry line, where the expected order has them; -1
// leaves a control with what the design table says.
int ExtraTabIndexOf(std::string_view name) {
  return name == "memories" ? 1 : -1;
}

TEST_F(MainWindowView, MatchesItsDesign) {
  QtMainWindow& view = desktop.window;
  const int found = testing_support::ExpectViewMatchesLayout(
      main_window::kControls, [&](std::string_view name) { return view.ControlNamed(name); });
  EXPECT_EQ(found, 13) << "every control but the timer, which belongs to the event loop";
  testing_support::ExpectDesignPlaces(main_window::kControls, view.Form(), desktop.scale);
  // Scaled from the design's size, so the check holds at any scale the fixture uses.
  EXPECT_EQ(view.Form().size(), desktop.scale.Size(main_window::kWidth, main_window::kHeight));

  const auto orders =
      testing_support::TabOrdersOf(main_window::kControls, view.Form(), ExtraTabIndexOf);
  // chain is what Tab follows in the window, design what the table asks for; the list below then
  // fixes the names themselves.
  EXPECT_EQ(orders.chain, orders.design);
  EXPECT_EQ(orders.design,
            (std::vector<std::string>{"entryline", "memories", "lstKey", "Calculate", "lstLink"}));

  EXPECT_TRUE(view.entryLine().HasFocus());
  // The control's own answer could be right while the window is not active, so the Qt widget is
  // asked as well.
  EXPECT_TRUE(view.entryLine().widget()->hasFocus()) << "the active window's focus";
  EXPECT_EQ(view.Caption(), " Nerrith " + std::string(kVersionLabel));
  EXPECT_EQ(view.errorCaption().widget()->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(view.errorLabel().widget()->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(view.clipboardLabel().widget()->palette().color(QPalette::WindowText),
            QColor(Qt::blue));

  QStringList menus;
  for (QAction* action : Window().menuBar()->actions())
    menus << action->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Options", "&Examples", "&Constants", "Co&ntributed",
                                "&About", "&Help"}))
      << "the design's menus, then Help";
}

TEST_F(MainWindowView, TabMovesThroughTheVisibleControlsInDesignOrder) {
  QWidget* entry = desktop.window.entryLine().widget();
  QTest::keyClick(entry, Qt::Key_Tab);
  EXPECT_TRUE(desktop.window.memoryList().widget()->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(desktop.window.calculateButton().widget()->hasFocus()) << "lstKey is hidden at start";
}

TEST_F(MainWindowView, EnterInTheEntryLineShowsTheMemoryLineAndTheResult) {
  desktop.Enter("1+1");
  QtMainWindow& view = desktop.window;
  ASSERT_EQ(view.memoryList().ListCount(), 1);
  EXPECT_EQ(view.memoryList().Item(0), "M1: 2.00000\t1+1");
  EXPECT_EQ(EntryText(), "1+1") << "Enter is swallowed: no line break";
  EXPECT_EQ(view.entryLine().SelStart(), 0);
  // The caret at 0 with 3 characters chosen means the next key typed replaces "1+1".
  EXPECT_EQ(view.entryLine().SelLength(), 3) << "selected for overtyping";
  for (const char* name : {"LblX", "txtX", "lblE", "txtE", "lblClip"}) {
    EXPECT_TRUE(Window().findChild<QLabel*>(name)->isVisible()) << name;
  }
  // The result label shows the plain value, while the memory line and the clipboard carry the
  // formatted 2.00000.
  EXPECT_EQ(view.resultLabel().Caption(), "2");
  EXPECT_EQ(view.errorLabel().Caption(), "0");
  EXPECT_EQ(view.clipboardLabel().Caption(), "Clipboard now: 2.00000");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "2.00000");
  // The button and the busy cursor change only for the length of the run; both must be back
  // afterwards, or the window would look stuck.
  EXPECT_TRUE(view.calculateButton().Enabled()) << "enabled again after the run";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone";

  desktop.Enter("2*3");
  ASSERT_EQ(view.memoryList().ListCount(), 2);
  EXPECT_EQ(view.memoryList().Item(0), "M2: 6.00000\t2*3") << "the newest line on top";
}

TEST_F(MainWindowView, CalculateRunsTheEntryLine) {
  // Setting the text runs nothing, so the one memory line comes from the click.
  desktop.window.entryLine().SetText("7-2");
  QTest::mouseClick(desktop.window.calculateButton().widget(), Qt::LeftButton);
  ASSERT_EQ(desktop.window.memoryList().ListCount(), 1);
  EXPECT_EQ(desktop.window.memoryList().Item(0), "M1: 5.00000\t7-2");
}

TEST_F(MainWindowView, MemoriesClickInsertsTheReferenceAndDoubleClickRecallsTheFormula) {
  desktop.Enter("1+1");
  desktop.Enter("2*3");
  QtEntryTextBox& entry = desktop.window.entryLine();
  entry.SetText("2*");
  // The click inserts at the caret, so it is put behind "2*" first; a new text leaves it at the
  // start.
  entry.SetSelStart(2);
  // The newest memory is on top: row 0 is M2 and row 1 is M1.
  ClickLine(desktop.window.memoryList(), 1);  // M1
  EXPECT_EQ(EntryText(), "2*(M1)");
  // Two characters plus the four of "(M1)" put the caret at 6.
  EXPECT_EQ(entry.SelStart(), 6) << "the caret at the end";
  EXPECT_TRUE(entry.widget()->hasFocus());

  ClickLine(desktop.window.memoryList(), 0, true);  // M2: a click, then the double click
  // The first click inserts a reference, but the double click then replaces the whole line with
  // M2's formula and selects it, so nothing of that reference is left.
  EXPECT_EQ(EntryText(), "2*3");
  EXPECT_EQ(entry.SelStart(), 0);
  EXPECT_EQ(entry.SelLength(), 3);
}

TEST_F(MainWindowView, TheKeyboardChoosesMemoriesToo) {
  desktop.Enter("1+1");
  desktop.Enter("2*3");
  desktop.window.entryLine().SetText("");
  QListWidget* list = desktop.window.memoryList().widget();
  list->setFocus();
  // The list starts with no current line, so the first Down lands on row 0, M2, and the second on
  // row 1, M1.
  QTest::keyClick(list, Qt::Key_Down);  // onto the first line
  QTest::keyClick(list, Qt::Key_Down);
  // Space does what a click does and Return what a double click does.
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(EntryText(), "(M1)");
  EXPECT_TRUE(desktop.window.entryLine().widget()->hasFocus());
  // Choosing sent the focus to the entry line. The list kept its place at row 1, so Up leads to
  // M2.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(EntryText(), "2*3");
}

TEST_F(MainWindowView, TheOptionsMenuShowsTheFlagsAndTogglesThem) {
  Options& options = desktop.session->options;
  // Changed behind the menu's back. Opening the menu must read the flag again, or it would still
  // show the old check mark.
  options.QuickSimplex = false;       // the flags are the truth the menu shows when it opens
  ChooseFromMenu("mnuOptions", 'C');  // "&Constants as Abbreviations"
  EXPECT_FALSE(desktop.window.quickSimplexOption().Checked());
  EXPECT_TRUE(desktop.window.expandRadicalsOption().Checked());
  // The key changes this one flag; the other two checks above show that their marks only follow
  // the flags.
  EXPECT_FALSE(options.UseAbbreviations);
  EXPECT_FALSE(desktop.window.abbreviationsOption().Checked());

  ChooseFromMenu("mnuOptions", 'C');
  EXPECT_TRUE(options.UseAbbreviations);
  EXPECT_TRUE(desktop.window.abbreviationsOption().Checked());

  ChooseFromMenu("mnuOptions", 'Q');
  EXPECT_TRUE(options.QuickSimplex);
  EXPECT_TRUE(desktop.window.quickSimplexOption().Checked());
  ChooseFromMenu("mnuOptions", 'E');
  EXPECT_FALSE(options.ExpandRadicals);
  EXPECT_FALSE(desktop.window.expandRadicalsOption().Checked());
}

TEST_F(MainWindowView, AConstantChosenFromTheListGoesIntoTheEntryLine) {
  QMenu* constants = desktop.window.Menu("mnuConstants");
  QStringList shown;
  // The placeholder item stays in the menu while hidden, so it has to be left out of the
  // comparison.
  for (QAction* action : constants->actions()) {
    if (action->isVisible()) shown << action->text();
  }
  EXPECT_EQ(shown, (QStringList{"Physical", "Gases", "Units", "Chemistry", "Mathematics", "F(X)"}))
      << "one item per subcategory, in file order; the placeholder hidden";
  ChooseFromMenu("mnuConstants", QStringLiteral("Physical"));
  QtListBox& list = desktop.window.sideList();
  ASSERT_TRUE(list.widget()->isVisible());
  ASSERT_GT(list.ListCount(), 2);
  // Compares each line with the one before it, letter case aside; equal neighbours are allowed.
  for (int i = 1; i < list.ListCount(); ++i) {
    EXPECT_LE(QString::fromStdString(list.Item(i - 1))
                  .compare(QString::fromStdString(list.Item(i)), Qt::CaseInsensitive),
              0)
        << "sorted";
  }
  int avogadro = -1;
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.Item(i).rfind("NA\t", 0) == 0) avogadro = i;
  }
  ASSERT_GE(avogadro, 0);
  QtEntryTextBox& entry = desktop.window.entryLine();
  entry.SetText("2*");
  // The constant goes in at the caret and is wrapped in angle brackets, so "2*" becomes "2*<NA>".
  entry.SetSelStart(2);
  ClickLine(list, avogadro);
  EXPECT_EQ(EntryText(), "2*<NA>");
}

TEST_F(MainWindowView, AFailureIsReportedInAMessageBox) {
  QString text, title;
  // Begins with a value other than the expected one, so the check passes only if the box was
  // really seen. The About test does the same the other way round.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString spoken;
  // Must come before Enter: the message box holds up the calculation until it is closed, and the
  // Return sent here is what closes it.
  WhenModalOpens([&](QWidget& modal) {
    auto& box = static_cast<QMessageBox&>(modal);
    text = box.text();
    title = box.windowTitle();
    icon = box.icon();
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box)) {
      // The message must also be there for a screen reader, as the box's accessible description.
      spoken = accessible->text(QAccessible::Description);
    }
    QTest::keyClick(&box, Qt::Key_Return);
  });
  desktop.Enter("1/0");
  EXPECT_EQ(text, "divide error");
  EXPECT_EQ(title, "Velquor");
  EXPECT_EQ(icon, QMessageBox::Warning) << "the exclamation icon";
  EXPECT_EQ(spoken, "divide error");
  // A failed calculation leaves no memory line behind.
  EXPECT_EQ(desktop.window.memoryList().ListCount(), 0);
}

TEST_F(MainWindowView, AboutActsFromTheMenuBarItself) {
  QString text;
  QMessageBox::Icon icon = QMessageBox::Warning;
  WhenModalOpens([&](QWidget& modal) {
    auto& box = static_cast<QMessageBox&>(modal);
    text = box.text();
    icon = box.icon();
    box.accept();
  });
  QAction* about = desktop.window.MenuAction("mnuAbout");
  // With no popup of its own, the entry acts as soon as Alt+A is pressed, so no menu is opened
  // here.
  ASSERT_EQ(about->menu(), nullptr) << "a menu without items";
  QTest::keyClick(&Window(), Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(text.endsWith("Enjoy!")) << text.toStdString();
  EXPECT_EQ(icon, QMessageBox::NoIcon);
}

TEST_F(MainWindowView, ResetClearsTheMemoriesAndTheEntryLine) {
  desktop.Enter("1+1");
  ChooseFromMenu("mnuFile", 'R');
  EXPECT_EQ(desktop.window.memoryList().ListCount(), 0);
  EXPECT_EQ(EntryText(), "");
  EXPECT_TRUE(desktop.window.entryLine().widget()->hasFocus());
}

TEST_F(MainWindowView, ExitEndsTheProgramThroughItsExitHandler) {
  bool ended = false;
  // Replaces the fixture's own ending by a flag, so that Exit can be chosen without ending the
  // test.
  desktop.session->controller.SetExitHandler([&] { ended = true; });
  ChooseFromMenu("mnuFile", 'x');
  EXPECT_TRUE(ended);
}

TEST_F(MainWindowView, AnEnlargedWindowGivesTheRoomToTheEntryLineTheSideListAndTheMemories) {
  QtMainWindow& view = desktop.window;
  auto place = [](auto& control) { return control.widget()->geometry(); };
  // These are copies taken before the window grows; the checks below measure against them.
  const QRect entry = place(view.entryLine()), side = place(view.sideList());
  const QRect memories = place(view.memoryList()), label1 = place(view.promptLabel());
  const QRect calculate = place(view.calculateButton()), label2 = place(view.memoriesHint());
  const QRect clip = place(view.clipboardLabel()), result = place(view.resultLabel());
  Window().resize(Window().size() + QSize(120, 90));
  QApplication::processEvents();
  // The entry line and the side list share the extra width; a third of the extra height goes to
  // their row, the rest to the memories, which take all the extra width.
  EXPECT_EQ(place(view.entryLine()), entry.adjusted(0, 0, 60, 30));
  // The list moves right by the 60 pixels the entry line gained and then grows by its own 60,
  // which uses up the 120.
  EXPECT_EQ(place(view.sideList()), side.translated(60, 0).adjusted(0, 0, 60, 30));
  // QRect's right edge is the last pixel inside, left + width - 1, so 1 is added to get the first
  // pixel after it and taken off again in the gap.
  EXPECT_EQ(place(view.entryLine()).right() + 1 + (side.left() - entry.right() - 1),
            place(view.sideList()).left())
      << "the gap between them stays";
  EXPECT_EQ(place(view.calculateButton()), calculate.translated(60, 30));
  EXPECT_EQ(place(view.promptLabel()), label1);
  EXPECT_EQ(place(view.memoriesHint()), label2.translated(0, 30));
  // Moved down by the 30 pixels its upper neighbours gained, the list takes the remaining 60 of
  // the 90 in height.
  EXPECT_EQ(place(view.memoryList()), memories.translated(0, 30).adjusted(0, 0, 120, 60));
  // Controls below the memories move by the full 90, that is 30 + 60, and keep their height.
  EXPECT_EQ(place(view.resultLabel()), result.translated(0, 90));
  EXPECT_EQ(place(view.clipboardLabel()), clip.translated(0, 90).adjusted(0, 0, 120, 0));

  // Takes away more than was added, so the window ends up below the design size while the form
  // inside must not.
  Window().resize(Window().size() - QSize(300, 300));
  QApplication::processEvents();
  EXPECT_GE(view.Form().width(), desktop.scale.Px(main_window::kWidth)) << "never below design";
  EXPECT_GE(view.Form().height(), desktop.scale.Px(main_window::kHeight))
      << "a window smaller than the design scrolls";
}

TEST_F(MainWindowView, ADoubleClickOnAListEntryUsesItOnce) {
  ChooseFromMenu("mnuConstants", QStringLiteral("Physical"));
  QtListBox& list = desktop.window.sideList();
  const int avogadro = RowOf(list, "NA\t");
  ASSERT_GE(avogadro, 0);
  // The list gets a click and then a double click. Here both would mean "use this entry", unlike
  // in the memories, so the second must do nothing.
  ClickLine(list, avogadro, true);
  EXPECT_EQ(EntryText(), "<NA>") << "not <NA><NA>";

  ChooseFromMenu("mnuExamples", QStringLiteral("Stoichiometry"));
  const int hydrate = RowOf(list, "Hydrate molar mass");
  ASSERT_GE(hydrate, 0);
  ClickLine(list, hydrate, true);
  // Using an example runs it, so a second use would show as a second memory line.
  ASSERT_EQ(desktop.window.memoryList().ListCount(), 1) << "the example is calculated once";
  EXPECT_TRUE(desktop.window.memoryList().Item(0).find("CuSO4.5H2O") != std::string::npos);
}

TEST_F(MainWindowView, TheConstantsShowTheirValuesAndTheFilterNarrowsTheList) {
  ChooseFromMenu("mnuConstants", QStringLiteral("Physical"));
  QtListBox& list = desktop.window.sideList();
  // The whole start of the line is searched for, so a missing value or swapped columns give -1.
  const int avogadro = RowOf(list, "NA\t6.02214076E23\tAvogadro constant, mol^-1");
  ASSERT_GE(avogadro, 0) << "name, value and description in columns";
  // The narrow list cuts the line short; its tooltip shows it whole.
  QListWidget* widget = list.widget();
  widget->scrollToItem(widget->item(avogadro));
  QApplication::processEvents();
  const QPoint on = widget->visualItemRect(widget->item(avogadro)).center();
  // Sent by hand, as no real mouse rests on the line. The point lies 10 pixels from the left,
  // because the middle of a long line may be outside the visible part.
  QHelpEvent tip(QEvent::ToolTip, QPoint(10, on.y()),
                 widget->viewport()->mapToGlobal(QPoint(10, on.y())));
  QApplication::sendEvent(widget->viewport(), &tip);
  EXPECT_TRUE(QToolTip::text().contains("Avogadro constant, mol^-1"))
      << QToolTip::text().toStdString();
  auto* filter = Window().findChild<QLineEdit*>(QStringLiteral("lstKeyFilter"));
  ASSERT_NE(filter, nullptr);
  EXPECT_TRUE(filter->isVisible()) << "above the list, with it";
  // Both are measured in the window's coordinates; the filter's lower edge must meet the first
  // line, with neither gap nor overlap.
  EXPECT_EQ(filter->mapTo(&Window(), QPoint(0, 0)).y() + filter->height(),
            list.widget()->viewport()->mapTo(&Window(), QPoint(0, 0)).y())
      << "the lines begin below the filter";

  // Tab from the memories reaches the filter first, then the list.
  desktop.window.memoryList().widget()->setFocus();
  Press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), filter);
  // The filter looks in the description too: "j/k" is found in "Boltzmann constant, J/K", not in
  // the name K.
  Type("j/k");
  EXPECT_EQ(ShownEntries(), (QStringList{"K\t1.380649E-23\tBoltzmann constant, J/K"}))
      << "letter case aside";
  EXPECT_GT(list.ListCount(), 1) << "the other lines stay in the list";
  // Return in the filter uses the first line still shown, without a trip to the list.
  Press(Qt::Key_Return);  // the first entry shown
  EXPECT_EQ(EntryText(), "<K>");

  filter->setFocus();
  // Typing then replaces "j/k" instead of adding to it.
  filter->selectAll();
  Type("plan");  // Planck constant and the reduced one
  EXPECT_EQ(ShownEntries().size(), 2);
  Press(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), list.widget()) << "Down goes to the list";
  filter->setFocus();
  // In the filter Escape clears the text and so brings all lines back.
  Press(Qt::Key_Escape);
  EXPECT_EQ(filter->text(), "");
  EXPECT_EQ(ShownEntries().size(), list.ListCount());

  // A leftover filter would hide lines of the next list without the user knowing why, so changing
  // lists must clear it.
  filter->setText("light");
  ChooseFromMenu("mnuExamples", QStringLiteral("Stoichiometry"));
  EXPECT_EQ(filter->text(), "") << "another list starts unfiltered";
  EXPECT_GE(RowOf(list, "Hydrate molar mass  (Molar mass of copper"), 0)
      << "examples keep their lines: the line they run is not shown";
}

TEST_F(MainWindowView, UpAndDownRecallTheEntryLinesOfThisSession) {
  desktop.Enter("1+1");
  desktop.Enter("2*3");
  desktop.window.entryLine().SetText("7-2");
  QTest::mouseClick(desktop.window.calculateButton().widget(), Qt::LeftButton);
  desktop.window.entryLine().SetText("");
  // The line follows itself directly, so the history holds 1+1, 2*3 and 7-2, though it was
  // calculated twice.
  desktop.Enter("7-2");  // the same line again is kept once
  QtEntryTextBox& entry = desktop.window.entryLine();
  entry.widget()->setFocus();
  entry.SetText("4");  // being typed
  entry.SetSelStart(1);
  // Up goes from the newest line to the oldest and stays there at a further Up. Down comes back
  // and, past the newest, restores the "4" that was being typed; another Down changes nothing.
  const std::pair<int, std::string> steps[] = {
      {Qt::Key_Up, "7-2"},   {Qt::Key_Up, "2*3"},   {Qt::Key_Up, "1+1"}, {Qt::Key_Up, "1+1"},
      {Qt::Key_Down, "2*3"}, {Qt::Key_Down, "7-2"}, {Qt::Key_Down, "4"}, {Qt::Key_Down, "4"},
  };
  for (const auto& [key, expected] : steps) {
    Press(key);
    EXPECT_EQ(EntryText(), expected) << (key == Qt::Key_Up ? "Up" : "Down");
    EXPECT_EQ(entry.SelStart(), static_cast<int>(expected.size())) << "the caret at the end";
  }
  // Four runs gave four lines: 1+1, 2*3 and 7-2 twice.
  EXPECT_EQ(desktop.window.memoryList().ListCount(), 4) << "recalling calculates nothing";

  // In a line long enough to wrap, the arrows move through its lines first.
  entry.SetText(std::string(300, '1'));
  entry.SetSelStart(300);
  Press(Qt::Key_Up);
  EXPECT_EQ(EntryText(), std::string(300, '1'));
  // The caret went up a line inside the wrapped text, which itself is unchanged, so no recall took
  // place.
  EXPECT_LT(entry.SelStart(), 300);
}

TEST_F(MainWindowView, WithAllDigitsTheFormulasOfTheMemoriesStayInOneColumn) {
  // Has to stand ready before "#0", whose message box would otherwise wait for an answer.
  WhenModalOpens([](QWidget& modal) { static_cast<QMessageBox&>(modal).accept(); });
  desktop.Enter("#0");  // all digits, confirmed in a message box
  desktop.Enter("2");   // the formulas begin alike: their ink begins alike
  desktop.Enter("2/3");
  desktop.Enter("20/7");
  QListWidget* list = desktop.window.memoryList().widget();
  // The highlight of a chosen line would be taken for ink when the columns are measured.
  list->clearSelection();
  QApplication::processEvents();
  const QImage image = list->viewport()->grab().toImage();
  // The lower right corner is taken as background, clear of the three short lines at the top.
  const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
  std::vector<int> formulaColumn;
  for (int row = 0; row < 3; ++row) {
    const QString line = list->item(row)->text();
    // The search begins 6 pixels after the end of this row's own value. The values differ in
    // length, 2 against the many digits of 2/3, yet the next ink must be at the same x in all
    // three rows.
    const int afterValue =
        QFontMetrics(list->font()).horizontalAdvance(line.section('\t', 0, 0)) + 6;
    const QRect band = list->visualItemRect(list->item(row));
    formulaColumn.push_back(
        FirstInkAfter(image, afterValue, band.top(), band.bottom(), background));
  }
  ASSERT_GT(formulaColumn[0], 0);
  EXPECT_EQ(formulaColumn[0], formulaColumn[1]) << list->item(1)->text().toStdString();
  EXPECT_EQ(formulaColumn[0], formulaColumn[2]) << list->item(2)->text().toStdString();
}

TEST_F(MainWindowView, ScreenReadersAreToldTheStateOfOptionsAndLinesAsItIs) {
  // Asked before any menu has been opened, so the check mark cannot come from the update made on
  // opening.
  QAction* radicals = desktop.window.MenuAction("optRadicals");
  EXPECT_TRUE(radicals->isChecked()) << "checked from the start, before the menu opened";

  desktop.Enter("1+1");
  desktop.Enter("2*3");
  ClickLine(desktop.window.memoryList(), 1);  // the focus goes on to the entry line
  QAccessibleInterface* list =
      QAccessible::queryAccessibleInterface(desktop.window.memoryList().widget());
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < list->childCount(); ++i) {
    // The clicked line is still the current one, but the focus has moved on; a line reported as
    // focused would mislead a screen reader.
    EXPECT_FALSE(list->child(i)->state().focused)
        << list->child(i)->text(QAccessible::Name).toStdString();
  }
  desktop.window.memoryList().widget()->setFocus();
  bool focusedLine = false;
  for (int i = 0; i < list->childCount(); ++i) {
    // Takes the selected state of the line that reports the focus; if none does, the value stays
    // false and the test fails.
    if (list->child(i)->state().focused) focusedLine = list->child(i)->state().selected;
  }
  EXPECT_TRUE(focusedLine) << "with the focus back, the chosen line has it";
}

TEST_F(MainWindowView, AScreenReaderAskingAboutAnOldCaretPlaceGetsNoWarning) {
  // Static because a message handler is a plain function pointer: its lambda can capture nothing
  // but can still use a static variable. It is cleared for the case that the test runs more than
  // once in a process.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        // Other messages are swallowed while this handler is in place; only those about text
        // cursors count.
        if (message.contains(QLatin1String("QTextCursor"))) warnings << message;
      });
  QWidget* entry = desktop.window.entryLine().widget();
  entry->setFocus();
  Type(QString(200, QLatin1Char('1')));  // the screen reader hears the caret at 200
  ChooseFromMenu("mnuFile", 'R');        // Reset empties the entry line
  QAccessibleInterface* line = QAccessible::queryAccessibleInterface(entry);
  ASSERT_NE(line, nullptr);
  QAccessibleTextInterface* text = line->textInterface();
  ASSERT_NE(text, nullptr);
  int start = -1, end = -1;
  // The text is now empty, so both ends of this range and the offsets below are out of date. They
  // must be brought within the text, not passed on to a cursor.
  EXPECT_EQ(text->text(0, 200), "");
  EXPECT_EQ(text->textAtOffset(200, QAccessible::CharBoundary, &start, &end), "");
  // The rectangle does not matter; the call is made for the warning it could cause.
  text->characterRect(200);
  // The handler belongs to the whole process, so the previous one is put back before the results
  // are judged.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(" | ").toStdString();

  desktop.window.entryLine().SetText("2*3");
  // The end is cut back from 200 to the length 3, which leaves the one character at position 2.
  EXPECT_EQ(text->text(2, 200), "3");
  EXPECT_EQ(text->characterCount(), 3);
  EXPECT_EQ(line->text(QAccessible::Value), "2*3");
  EXPECT_EQ(line->role(), QAccessible::EditableText);
}

TEST_F(MainWindowView, TabStopsAlignTheColumnsOfTheMemories) {
  QtListBox& memories = desktop.window.memoryList();
  memories.InsertItem(0, "M1: 2\tW");
  // Also inserted at 0, so this longer line is row 0 and the short one row 1.
  memories.InsertItem(0, "M22: 0.333333333\tW");
  QListWidget* list = memories.widget();
  list->clearSelection();
  // With neither a chosen nor a current line, no highlight or focus frame is drawn over the text.
  list->setCurrentRow(-1);
  QApplication::processEvents();  // the list lays its lines out late
  const QImage image = list->viewport()->grab().toImage();
  const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
  std::vector<int> secondColumn;
  for (int row = 0; row < 2; ++row) {
    const QRect line = list->visualItemRect(list->item(row));
    // The second column starts after the widest first column, "M22: 0.333333333".
    const int afterFirst = QFontMetrics(list->font()).horizontalAdvance("M22: 0.333333333") + 4;
    secondColumn.push_back(FirstInkAfter(image, afterFirst, line.top(), line.bottom(), background));
  }
  ASSERT_GT(secondColumn[0], 0);
  // Both lines end in the same letter, so equal first ink means an equal column start.
  EXPECT_EQ(secondColumn[0], secondColumn[1]) << "the W of both lines on one tab stop";
}

TEST_F(MainWindowView, ScreenReadersReadTheControls) {
  desktop.Enter("1+1");
  auto textOf = [](QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    // An object without an accessible interface gives an empty string, so the comparison fails
    // instead of the test crashing.
    return accessible != nullptr ? accessible->text(kind) : QString();
  };
  QtMainWindow& view = desktop.window;
  EXPECT_EQ(textOf(view.entryLine().widget(), QAccessible::Name), "Entry line");
  EXPECT_EQ(textOf(view.entryLine().widget(), QAccessible::Description),
            "Enter calculation(s) separated by semicolons");
  EXPECT_EQ(textOf(view.memoryList().widget(), QAccessible::Name), "Memories");
  EXPECT_TRUE(textOf(view.memoryList().widget(), QAccessible::Description)
                  .startsWith("Left-click on a memory line"));
  EXPECT_EQ(textOf(view.resultLabel().widget(), QAccessible::Name), "2");
  EXPECT_EQ(textOf(view.clipboardLabel().widget(), QAccessible::Name), "Clipboard now: 2.00000");
  EXPECT_EQ(textOf(view.calculateButton().widget(), QAccessible::Name), "Calculate");

  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view.memoryList().widget());
  ASSERT_NE(list, nullptr);
  bool lineRead = false;
  for (int i = 0; i < list->childCount(); ++i) {
    // The tab between the columns is read as a comma and a blank.
    if (list->child(i)->text(QAccessible::Name) == "M1: 2.00000, 1+1") lineRead = true;
  }
  EXPECT_TRUE(lineRead) << "each memory line, its columns read with a pause";
  EXPECT_EQ(textOf(view.entryLine().widget(), QAccessible::Value), "1+1");
}

TEST_F(MainWindowView, TheEntryLineCountsCaretAndSelectionInBytes) {
  QtEntryTextBox& entry = desktop.window.entryLine();
  entry.SetText("\xC3\xA9+1");  // é+1: é is two bytes, one character
  entry.SetSelStart(2);
  // Byte offset 2 lies just behind the two bytes of é, which is position 1 for Qt, as Qt counts it
  // as one character.
  EXPECT_EQ(entry.widget()->textCursor().position(), 1);
  entry.SetSelLength(kSelectAll);
  // A length beyond the end is cut to what follows the caret: the text has four bytes and the
  // caret is at 2, so 2 remain.
  EXPECT_EQ(entry.SelLength(), 2);
  EXPECT_EQ(entry.widget()->textCursor().selectedText(), "+1");
  entry.SetSelStart(0);
  // Two bytes from the start cover é alone; counted in characters they would take in the plus sign
  // as well.
  entry.SetSelLength(2);
  EXPECT_EQ(entry.widget()->textCursor().selectedText(), QString::fromUtf8("\xC3\xA9"));
  entry.SetText("abc");
  EXPECT_EQ(entry.SelStart(), 0) << "a new text puts the caret before it";
  EXPECT_EQ(entry.SelLength(), 0);
}

TEST_F(MainWindowView, RunTimeMenuItemsKeepTheIndexOrder) {
  QtMenuItemArray& items = desktop.window.contributedMenu();
  QMenu* menu = desktop.window.Menu("mnuContributed");
  EXPECT_TRUE(items.Item(0).Visible()) << "no contributions: the placeholder shows";
  EXPECT_FALSE(items.Item(0).Enabled());
  ASSERT_TRUE(items.Load(2));
  // Loaded after 2, yet it must appear before it: the place in the menu follows the index, not the
  // order of loading.
  ASSERT_TRUE(items.Load(1));
  // An index already in use is refused, and the item there stays as it is.
  EXPECT_FALSE(items.Load(1));
  items.Item(1).SetCaption("one");
  items.Item(2).SetCaption("two");
  QStringList order;
  for (QAction* action : menu->actions())
    order << action->text();
  EXPECT_EQ(order, (QStringList{"(none)", "one", "two"}));
  // Removing an item leaves a gap: "two" keeps index 2 and does not move down to 1.
  ASSERT_TRUE(items.Unload(1));
  EXPECT_FALSE(items.Exists(1));
  // An index that is not loaded is refused too, so a repeated removal does no harm.
  EXPECT_FALSE(items.Unload(1));
  EXPECT_FALSE(items.Unload(0)) << "the placeholder stays";
  order.clear();
  for (QAction* action : menu->actions())
    order << action->text();
  EXPECT_EQ(order, (QStringList{"(none)", "two"}));
}

}  // namespace
}  // namespace torvane
