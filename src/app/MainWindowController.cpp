/*
 * Turns the main window's events into calculations, list and menu updates and option changes, and
 * writes the outcome back into the view. Typed lines, the Calculate button and chosen examples all
 * end in OnCalculate, which keeps the result and passes it to ShowResult. The menus choose a
 * subcategory, ShowList fills the side list from it, and OnListEntryChosen reads the tag stored
 * there. FillLists must have built the menus before their run-time items can be chosen, and runs
 * again after the database changes.
 */
#include "app/MainWindowController.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AboutText.h"
#include "app/MemoryListPresenter.h"
#include "calculation/Calculator.h"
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

std::string PagesRewrittenNotice(const std::string& folder) {
  return "The web pages of the database in " + folder + " have been written anew.";
}

// Opens the file rather than only looking at its mode. O_NONBLOCK keeps a named pipe from stalling
// the window, O_NOCTTY keeps a terminal from becoming the controlling one, and the check on the
// open descriptor turns away directories and devices.
bool CanOpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

}  // namespace

void MainWindowController::OnCalculate() {
  // A chosen example arrives here inside the operation OnListEntryChosen has already begun, so
  // operations on the store must be able to nest.
  const IniOperation operation(p_.store);
  p_.platform.SetBusyCursor(true);
  p_.window.calculateButton().SetEnabled(false);
  lastResult_ = p_.calculator.Run(p_.window.entryLine().Text(), p_.state, &dialogs_);
  ShowResult(lastResult_);
  p_.platform.SetBusyCursor(false);
  p_.window.calculateButton().SetEnabled(true);
  // After a failed parentheses check the caret stays at the error.
  if (!lastResult_.failure || !lastResult_.failure->caret) SelectEntryLine();
}

// Each part of the result is optional and leaves its controls alone when absent. The text goes in
// before the caret is placed in it, and the failure's message comes last, when the window already
// shows the rest.
void MainWindowController::ShowResult(const RunResult& result) {
  TextBox& entry = p_.window.entryLine();
  if (result.entryText) entry.SetText(*result.entryText);
  if (result.failure && result.failure->caret) {
    entry.SetSelStart(*result.failure->caret);
    entry.SetSelLength(0);
    entry.SetFocus();
  }
  if (result.clipboard) CopyToClipboard(*result.clipboard);
  // The flag only says that x and err are to be shown; their texts come from the session's state,
  // not from the result.
  if (result.resultShown) {
    MainWindowView& window = p_.window;
    window.resultLabel().SetCaption(p_.state.shown.XText());
    window.resultCaption().SetVisible(true);
    window.resultLabel().SetVisible(true);
    window.errorLabel().SetCaption(p_.state.shown.ErrorText());
    window.errorCaption().SetVisible(true);
    window.errorLabel().SetVisible(true);
  }
  ListBox& list = p_.window.memoryList();
  if (result.memoriesTopLine) {
    list.Refresh();
    list.SetTopIndex(*result.memoriesTopLine);
  }
  // Index -1 means no selection; OnMemoryClicked ignores it, so a click reported without a
  // selected line inserts nothing.
  if (result.clearMemorySelection) list.SetListIndex(-1);
  if (result.failure) {
    p_.platform.ShowMessage(result.failure->text, MessageIcon::Exclamation, kProgramTitle);
  }
}

void MainWindowController::CopyToClipboard(const std::string& text) {
  p_.platform.ClearClipboard();
  p_.platform.SetClipboardText(text);
  Label& label = p_.window.clipboardLabel();
  label.SetCaption("Clipboard now: " + text);
  label.SetVisible(true);
}

void MainWindowController::OnEntryLineKey(int& keyAscii) {
  if (keyAscii != kEnterKey) return;
  // Zero tells the caller that the key has been used up; other keys are left as they came.
  keyAscii = 0;
  OnCalculate();
}

void MainWindowController::SelectEntryLine() {
  TextBox& entry = p_.window.entryLine();
  entry.SetSelStart(0);
  entry.SetSelLength(kSelectAll);
  entry.SetFocus();
}

void MainWindowController::OnMemoryClicked() {
  if (p_.window.memoryList().ListIndex() < 0) return;
  InsertMemoryReference();
}

void MainWindowController::OnMemoryDoubleClicked() {
  RecallMemoryFormula();
}

void MainWindowController::InsertMemoryReference() {
  const MemoryEntry* memory =
      MemoryListPresenter::EntryOfLine(p_.state.memories, p_.window.memoryList().ListIndex());
  if (memory == nullptr) return;
  TextBox& entry = p_.window.entryLine();
  // For a memory named M3 this puts (M3) in place of the selection. The returned text is the whole
  // line, so the caret goes to the line's end even when the insertion was in the middle.
  const std::string updated = ReplaceSelection(entry, "(" + memory->Name() + ")");
  entry.SetSelStart(static_cast<int>(updated.size()));
  entry.SetFocus();
}

void MainWindowController::RecallMemoryFormula() {
  const MemoryEntry* memory =
      MemoryListPresenter::EntryOfLine(p_.state.memories, p_.window.memoryList().ListIndex());
  if (memory == nullptr) return;  // nothing was double-clicked
  TextBox& entry = p_.window.entryLine();
  entry.SetText(TrimLeadingBlanks(memory->formula));
  entry.SetSelStart(0);
  entry.SetSelLength(kSelectAll);
  entry.SetFocus();
}

// The three counts are the highest run-time index loaded in each menu by the previous call. With a
// count of 3, items 3, 2 and 1 are unloaded; item 0, the placeholder, is never unloaded. All three
// menus are emptied before any is filled.
void MainWindowController::FillLists() {
  p_.lists.FillLists();
  // The run-time items of all three menus go first, highest index first.
  for (int index = constantsMenuCount_; index >= 1; --index)
    p_.window.constantsMenu().Unload(index);
  for (int index = examplesMenuCount_; index >= 1; --index)
    p_.window.examplesMenu().Unload(index);
  for (int index = contributedMenuCount_; index >= 1; --index)
    p_.window.contributedMenu().Unload(index);
  constantsMenuCount_ = FillMenu(p_.window.constantsMenu(), p_.lists.ConstantsKeys());
  examplesMenuCount_ = FillMenu(p_.window.examplesMenu(), p_.lists.ExamplesKeys());
  contributedMenuCount_ = FillMenu(p_.window.contributedMenu(), p_.lists.ContributedKeys());
}

// One run-time item per subcategory key; the placeholder item 0 is hidden once there is one.
int MainWindowController::FillMenu(MenuItemArray& menu, const std::string& keys) {
  // Three keys give items 1 to 3 and a return value of 3, which FillLists needs next time to
  // unload them. Without keys nothing is loaded and the placeholder is not touched.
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
  // The subcategory is set first, because FileOf and ShowList go by the lists' current choice; the
  // scope has to last until ShowList has read the entries.
  p_.lists.SetList(std::string(category), menu.Item(index).Caption());
  ScopedIniFile scope(p_.ini, p_.lists.FileOf(category));
  ShowList();
}

void MainWindowController::OnConstantsMenu(int index) {
  ChooseSubcategory("Constants", p_.window.constantsMenu(), index);
}

void MainWindowController::OnExamplesMenu(int index) {
  ChooseSubcategory("Examples", p_.window.examplesMenu(), index);
}

void MainWindowController::OnContributedMenu(int index) {
  ChooseSubcategory("Contributed", p_.window.contributedMenu(), index);
}

void MainWindowController::ShowList() {
  p_.platform.SetBusyCursor(true);
  ListBox& list = p_.window.sideList();
  // Hidden while it is refilled, and shown again only when the last line is in.
  list.SetVisible(false);
  const SubcategoryList entries = p_.lists.ReadSubcategoryList();
  list.Clear();
  // Kept with the lines so that OnListEntryChosen can later work out an entry's name and its
  // abbreviation.
  list.SetTag(entries.tag);
  // Constants show their values beside their names; an example's line is shown when it runs.
  const bool withValues = p_.lists.ListCategory() != "Examples";
  for (std::size_t i = 0; i < entries.items.size(); ++i) {
    list.AddItem(withValues ? DataLists::LineWithValue(entries.entries[i]) : entries.items[i]);
  }
  list.SetVisible(true);
  p_.platform.SetBusyCursor(false);
}

void MainWindowController::OnListEntryChosen() {
  const IniOperation operation(p_.store);
  ListBox& list = p_.window.sideList();
  if (list.ListIndex() < 0) return;
  const std::string tag = list.Tag();
  // A constant's line also carries its value, so the bare name has to be recovered from the line
  // before it can be looked up.
  const std::string name = DataLists::EntryNameOf(list.Item(list.ListIndex()), tag);
  TextBox& entry = p_.window.entryLine();
  if (p_.lists.ListCategory() == "Examples") {
    // The example's line is calculated at once, as if typed and entered.
    entry.SetText(p_.lists.EntryValue(name));
    entry.SetFocus();
    // OnEntryLineKey takes the key by reference and zeroes it, so it needs a variable.
    int key = kEnterKey;
    OnEntryLineKey(key);
    return;
  }
  // With tag K, name c and value 3, the line receives <Kc> when abbreviations are on and (3) when
  // they are off. The parentheses hold a value that is itself an expression together as one
  // operand.
  if (p_.options.UseAbbreviations) {
    ReplaceSelection(entry, "<" + tag + name + ">");
  } else {
    ReplaceSelection(entry, "(" + p_.lists.EntryValue(name) + ")");
  }
  entry.SetSelStart(static_cast<int>(entry.Text().size()));
  entry.SetFocus();
}

void MainWindowController::ResetSession() {
  p_.state.memories.Reset();
  p_.window.entryLine().SetText("");
  SelectEntryLine();
}

void MainWindowController::OnModifyDatabase() {
  p_.window.sideList().SetVisible(false);
  // Cleared before the editor opens, so that afterwards the flag tells of changes made during this
  // visit only.
  p_.ini.SetDatabaseChanged(false);
  const bool saved = p_.editor.Open();  // each of the editor's actions is an operation of its own
  // The flag, not the editor's return value, decides whether the lists are rebuilt; `saved` only
  // decides about the notice.
  if (!p_.ini.DatabaseChanged()) return;
  const IniOperation operation(p_.store);
  FillLists();
  if (writePages_ && CanOpenForReading(p_.files.programDirectory + std::string(kAnswerTemplate))) {
    writePages_();
    // A short notice where the pages are, not the index page's HTML; nothing after Cancel,
    // which left the database and so the pages as they were.
    if (saved) {
      p_.platform.ShowMessage(PagesRewrittenNotice(p_.files.programDirectory),
                              MessageIcon::Information, kProgramTitle);
    }
  }
}

void MainWindowController::OnExit() {
  if (exit_) exit_();
}

// Copies the flags into the check marks each time the menu opens. Toggle inverts the mark and not
// the flag, so a stale mark would set the flag to the wrong value.
void MainWindowController::OnOptionsMenuOpened() {
  p_.window.abbreviationsOption().SetChecked(p_.options.UseAbbreviations);
  p_.window.quickSimplexOption().SetChecked(p_.options.QuickSimplex);
  p_.window.expandRadicalsOption().SetChecked(p_.options.ExpandRadicals);
  p_.window.digitsFromInputOption().SetChecked(p_.state.digits.FromInput());
}

// Each option item inverts its check mark, then the flag follows the check mark.
bool MainWindowController::Toggle(MenuItem& option) {
  option.SetChecked(!option.Checked());
  return option.Checked();
}

void MainWindowController::OnQuickSimplexToggled() {
  p_.options.QuickSimplex = Toggle(p_.window.quickSimplexOption());
}

void MainWindowController::OnAbbreviationsToggled() {
  p_.options.UseAbbreviations = Toggle(p_.window.abbreviationsOption());
}

void MainWindowController::OnExpandRadicalsToggled() {
  p_.options.ExpandRadicals = Toggle(p_.window.expandRadicalsOption());
}

// The person's digits setting holds the flag: it is what their calculations read.
void MainWindowController::OnDigitsFromInputToggled() {
  p_.state.digits.SetFromInput(Toggle(p_.window.digitsFromInputOption()));
}

void MainWindowController::OnAbout() {
  p_.platform.ShowMessage(AboutText(webAddress_, p_.files.programDirectory), MessageIcon::None,
                          kProgramTitle);
}

}  // namespace torvane
