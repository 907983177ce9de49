#include "app/MainWindowController.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AboutText.h"
#include "calculation/CalculationDriver.h"
#include "calculation/Memories.h"
#include "config/IniAccess.h"
#include "config/IniFileStore.h"
#include "config/Options.h"
#include "config/ProgramFiles.h"
#include "editor/DatabaseEditorOpener.h"
#include "forms/KeyCodes.h"
#include "forms/MainWindowView.h"
#include "forms/PlatformServices.h"
#include "forms/TextSelection.h"
#include "lists/DataLists.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// The template of the calculation answers: present only where the web version is installed.
constexpr std::string_view kAnswerTemplate = "/torvane.ht_";

bool CanOpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

}  // namespace

void MainWindowController::Calculate_Click() {
  const IniOperation operation(p_.store);
  const RunOutcome outcome = p_.driver.RunCalculation();
  // After a failed parentheses check the caret stays at the error.
  if (!outcome.failedInParenthesesCheck) SelectEntryLine();
}

void MainWindowController::entryline_KeyPress(int& keyAscii) {
  if (keyAscii != kEnterKey) return;
  keyAscii = 0;
  Calculate_Click();
}

void MainWindowController::SelectEntryLine() {
  TextBox& entry = p_.window.entryline();
  entry.SetSelStart(0);
  entry.SetSelLength(kSelectAll);
  entry.SetFocus();
}

void MainWindowController::memories_Click() {
  if (p_.window.memories().ListIndex() < 0) return;
  InsertMemoryReference();
}

void MainWindowController::memories_DblClick() {
  RecallMemoryFormula();
}

void MainWindowController::InsertMemoryReference() {
  const ListBox& list = p_.window.memories();
  const std::string line = list.Item(list.ListIndex());
  const std::string name = line.substr(0, line.find(':'));
  TextBox& entry = p_.window.entryline();
  const std::string updated = ReplaceSelection(entry, "(" + name + ")");
  entry.SetSelStart(static_cast<int>(updated.size()));
  entry.SetFocus();
}

void MainWindowController::RecallMemoryFormula() {
  const ListBox& list = p_.window.memories();
  if (list.ListIndex() < 0) return;  // nothing was double-clicked
  const std::string line = list.Item(list.ListIndex());
  const std::size_t colon = line.find(':');
  // The formula follows the first Tab after the value; a line without one is taken whole.
  const std::size_t tab = line.find('\t', colon == std::string::npos ? 1 : colon + 2);
  const std::string formula(TrimLeadingBlanks(
      tab == std::string::npos ? std::string_view(line) : std::string_view(line).substr(tab + 1)));
  TextBox& entry = p_.window.entryline();
  entry.SetText(formula);
  entry.SetSelStart(0);
  entry.SetSelLength(kSelectAll);
  entry.SetFocus();
}

void MainWindowController::FillLists() {
  p_.lists.FillLists();
  // The run-time items of all three menus go first, highest index first.
  for (int index = constantsMenuCount_; index >= 1; --index)
    p_.window.mnuConst().Unload(index);
  for (int index = examplesMenuCount_; index >= 1; --index)
    p_.window.mnuExp().Unload(index);
  for (int index = contributedMenuCount_; index >= 1; --index)
    p_.window.mnuMore().Unload(index);
  constantsMenuCount_ = FillMenu(p_.window.mnuConst(), p_.lists.ConstantsKeys());
  examplesMenuCount_ = FillMenu(p_.window.mnuExp(), p_.lists.ExamplesKeys());
  contributedMenuCount_ = FillMenu(p_.window.mnuMore(), p_.lists.ContributedKeys());
}

// One run-time item per subcategory key; the placeholder item 0 is hidden once there is one.
int MainWindowController::FillMenu(MenuItemArray& menu, const std::string& keys) {
  int count = 0;
  for (const std::string& key : DataLists::KeysOf(keys)) {
    ++count;
    menu.Load(count);  // an item that exists already is reused
    menu.Item(count).SetCaption(key);
    menu.Item(count).SetVisible(true);
    menu.Item(0).SetVisible(false);
  }
  return count;
}

void MainWindowController::ChooseSubcategory(std::string_view category, MenuItemArray& menu,
                                             int index) {
  const IniOperation operation(p_.store);
  if (!menu.Exists(index)) return;
  p_.lists.SetList(std::string(category), menu.Item(index).Caption());
  ScopedIniFile scope(p_.ini, p_.lists.FileOf(category));
  ShowList();
}

void MainWindowController::mnuConst_Click(int index) {
  ChooseSubcategory("Constants", p_.window.mnuConst(), index);
}

void MainWindowController::mnuExp_Click(int index) {
  ChooseSubcategory("Examples", p_.window.mnuExp(), index);
}

void MainWindowController::mnuMore_Click(int index) {
  ChooseSubcategory("Contributed", p_.window.mnuMore(), index);
}

void MainWindowController::ShowList() {
  p_.platform.SetBusyCursor(true);
  ListBox& list = p_.window.lstKey();
  list.SetVisible(false);
  const SubcategoryList entries = p_.lists.ReadSubcategoryList();
  list.Clear();
  list.SetTag(entries.tag);
  for (const std::string& item : entries.items)
    list.AddItem(item);
  list.SetVisible(true);
  p_.platform.SetBusyCursor(false);
}

void MainWindowController::lstKey_Click() {
  const IniOperation operation(p_.store);
  ListBox& list = p_.window.lstKey();
  if (list.ListIndex() < 0) return;
  const std::string tag = list.Tag();
  const std::string name = DataLists::EntryNameOf(list.Item(list.ListIndex()), tag);
  TextBox& entry = p_.window.entryline();
  if (p_.lists.ListCategory() == "Examples") {
    // The example's line is calculated at once, as if typed and entered.
    entry.SetText(p_.lists.EntryValue(name));
    entry.SetFocus();
    int key = kEnterKey;
    entryline_KeyPress(key);
    return;
  }
  if (p_.options.UseAbbreviations) {
    ReplaceSelection(entry, "<" + tag + name + ">");
  } else {
    ReplaceSelection(entry, "(" + p_.lists.EntryValue(name) + ")");
  }
  entry.SetSelStart(static_cast<int>(entry.Text().size()));
  entry.SetFocus();
}

void MainWindowController::ResetSession() {
  p_.memories.Reset();
  p_.window.entryline().SetText("");
  SelectEntryLine();
}

void MainWindowController::mnuModify_Click() {
  p_.window.lstKey().SetVisible(false);
  p_.ini.SetDatabaseChanged(false);
  p_.editor.Open();  // each of the editor's actions is an operation of its own
  if (!p_.ini.DatabaseChanged()) return;
  const IniOperation operation(p_.store);
  FillLists();
  if (writePages_ && CanOpenForReading(p_.files.programDirectory + std::string(kAnswerTemplate))) {
    writePages_();
  }
}

void MainWindowController::mnuExit_Click() {
  if (exit_) exit_();
}

void MainWindowController::mnuOptions_Click() {
  p_.window.optCodes().SetChecked(p_.options.UseAbbreviations);
  p_.window.optQuick().SetChecked(p_.options.QuickSimplex);
  p_.window.optRadicals().SetChecked(p_.options.ExpandRadicals);
}

// Each option item inverts its check mark, then the flag follows the check mark.
void MainWindowController::optQuick_Click() {
  MenuItem& item = p_.window.optQuick();
  item.SetChecked(!item.Checked());
  p_.options.QuickSimplex = item.Checked();
}

void MainWindowController::optCodes_Click() {
  MenuItem& item = p_.window.optCodes();
  item.SetChecked(!item.Checked());
  p_.options.UseAbbreviations = item.Checked();
}

void MainWindowController::optRadicals_Click() {
  MenuItem& item = p_.window.optRadicals();
  item.SetChecked(!item.Checked());
  p_.options.ExpandRadicals = item.Checked();
}

void MainWindowController::mnuAbout_Click() {
  p_.platform.ShowMessage(AboutText(p_.files.programDirectory), MessageIcon::None, kProgramTitle);
}

}  // namespace torvane
