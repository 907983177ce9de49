#pragma once
// The main window's event handlers in one place: they drive the view and hand the work to the
// calculation, the memories and the lists, which hold data and logic only.

#include <functional>
#include <string>
#include <string_view>

#include "calculation/CalculationDialogs.h"
#include "calculation/RunResult.h"

namespace torvane {

class Calculator;
class DataLists;
class DatabaseEditorOpener;
class IniAccess;
class IniFileStore;
class MainWindowView;
class Memories;
class MenuItem;
class MenuItemArray;
class PlatformServices;
struct CalculatorState;
struct Options;
struct ProgramFiles;

// The parts of the session the controller works with.
struct ControllerParts {
  MainWindowView& window;
  PlatformServices& platform;
  Calculator& calculator;
  CalculatorState& state;  // the person's memories, X and digits
  DataLists& lists;
  IniAccess& ini;
  Options& options;
  DatabaseEditorOpener& editor;
  const ProgramFiles& files;
  IniFileStore& store;  // each of the user's actions reads the files as one operation
};

class MainWindowController {
 public:
  explicit MainWindowController(const ControllerParts& parts)
      : p_(parts), dialogs_(parts.platform) {}

  // Ends the program at once (File, Exit); the front end decides how.
  void SetExitHandler(std::function<void()> exit) { exit_ = std::move(exit); }
  // Rebuilds the HTML reference pages after the database editor changed the database (none set:
  // no pages are written).
  void SetReferencePagesWriter(std::function<void()> write) { writePages_ = std::move(write); }
  // Where the running program serves its web version, for the About box ("" when it does not).
  void SetWebAddress(std::string address) { webAddress_ = std::move(address); }

  // Entry line and Calculate button: calculates the entry line and shows what it produced.
  void OnCalculate();
  // What the last calculation produced.
  const RunResult& LastResult() const { return lastResult_; }
  // Puts what a calculation produced into the window: the entry line, the clipboard, x and err,
  // the memories list's scrolling and selection, and the failure's message.
  void ShowResult(const RunResult& result);
  void OnEntryLineKey(int& keyAscii);
  // Selects the whole entry line for overtyping.
  void SelectEntryLine();

  // Memories list.
  void OnMemoryClicked();
  void OnMemoryDoubleClicked();
  // Replaces the entry line's selection by "(" + the selected memory's name + ")".
  void InsertMemoryReference();
  // Puts the selected memory's formula into the entry line, selected.
  void RecallMemoryFormula();

  // The lists: rebuilds the key lists and the Constants, Examples and Contributed menus.
  void FillLists();
  int ConstantsMenuCount() const { return constantsMenuCount_; }
  void OnConstantsMenu(int index);
  void OnExamplesMenu(int index);
  void OnContributedMenu(int index);
  // Fills the side list with the entries of ListCategory-ListSubcategory.
  void ShowList();
  // Runs the chosen example, or puts the chosen constant into the entry line.
  void OnListEntryChosen();

  // File and Options menus, About.
  void OnReset() { ResetSession(); }
  void ResetSession();
  // Opens the database editor; once it closes after a change, rebuilds the lists and, where the
  // web version is installed (its answer template is readable), the reference pages.
  void OnModifyDatabase();
  void OnExit();
  void OnOptionsMenuOpened();
  void OnQuickSimplexToggled();
  void OnAbbreviationsToggled();
  void OnExpandRadicalsToggled();
  // Digits from Input: results show the significant figures of their input.
  void OnDigitsFromInputToggled();
  void OnAbout();

 private:
  // Inverts the option's check mark; returns the new one.
  static bool Toggle(MenuItem& option);
  void ChooseSubcategory(std::string_view category, MenuItemArray& menu, int index);
  int FillMenu(MenuItemArray& menu, const std::string& keys);
  void CopyToClipboard(const std::string& text);

  ControllerParts p_;
  PlatformDialogs dialogs_;
  RunResult lastResult_;
  std::function<void()> exit_;
  std::function<void()> writePages_;
  std::string webAddress_;
  int constantsMenuCount_ = 0, examplesMenuCount_ = 0, contributedMenuCount_ = 0;
};

}  // namespace torvane
