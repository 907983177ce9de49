#include "editor/DatabaseEditor.h"

#include <optional>

#include "config/IniAccess.h"
#include "config/IniFileStore.h"
#include "config/IniStorable.h"
#include "config/ProgramFiles.h"
#include "editor/EditorTexts.h"
#include "forms/EditorWindowView.h"
#include "forms/KeyCodes.h"
#include "lists/DataLists.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kCategories[] = {"Examples", "Constants"};
constexpr int kConstantsItem = 1;
constexpr std::string_view kDeleteKey(&kListSeparator, 1);

}  // namespace

bool DatabaseEditor::Open() {
  const IniOperation operation(p_.store);  // each of the user's actions is one operation
  const std::string mainFile = p_.ini.CurrentIniFile();
  const std::string& workingCopy = p_.files.editorCopyFile;
  if (!p_.store.CopyFile(mainFile, workingCopy)) {
    Tell(text::MainFileNotCopied(mainFile, workingCopy));
    return false;
  }
  savedIniFile_ = mainFile;
  p_.ini.SetCurrentIniFile(workingCopy);
  loaded_ = true;
  FillCategoryList(0);
  return true;
}

void DatabaseEditor::OnClosed() {
  const IniOperation operation(p_.store);  // each of the user's actions is one operation
  if (!loaded_) return;
  loaded_ = false;
  closed_ = true;
  p_.ini.SetCurrentIniFile(savedIniFile_);
}

void DatabaseEditor::FillCategoryList(int index) {
  ComboBox& box = view_.categoryBox(index);
  box.Clear();
  if (index == 0) {
    for (std::string_view category : kCategories)
      box.AddItem(category);
    box.SetListIndex(kConstantsItem);
    OnCategoryChosen(0);
    return;
  }
  box.AddItem(text::kNewSubcategoryItem);
  const std::string category = view_.categoryBox(0).Text();
  if (category == "Examples" || category == "Constants") {
    const std::string& keys =
        category == "Examples" ? p_.lists.ExamplesKeys() : p_.lists.ConstantsKeys();
    for (const std::string& subcategory : DataLists::KeysOf(keys))
      box.AddItem(subcategory);
  }
  // A category without subcategories has no item 1 to choose: the list stays as it was.
  if (box.ListCount() < 2) return;
  box.SetListIndex(1);
  OnCategoryChosen(1);
}

void DatabaseEditor::OnCategoryChosen(int index) {
  const IniOperation operation(p_.store);  // each of the user's actions is one operation
  if (index == 0) {
    FillCategoryList(1);
    return;
  }
  p_.lists.SetList(view_.categoryBox(0).Text(), view_.categoryBox(1).Text());
  FillInfoList();
  SelectBlankLine();
}

void DatabaseEditor::OnCategoryKey(int index, int& keyAscii) {
  const IniOperation operation(p_.store);  // each of the user's actions is one operation
  if (keyAscii != kEnterKey) return;
  keyAscii = 0;
  if (index == 0) return;
  ComboBox& box = view_.categoryBox(1);
  const std::string typed = box.Text();
  if (box.ListIndex() >= 0 && typed == box.Item(box.ListIndex())) return;
  const std::string_view name = TrimBlanks(typed);
  // A subcategory without a name would read and write the category's own section.
  if (name.empty()) return;
  for (int item = 0; item < box.ListCount(); ++item) {
    if (EqualsIgnoringCase(box.Item(item), name)) {
      box.SetListIndex(item);
      OnCategoryChosen(1);
      return;
    }
  }
  if (!Ask(text::CreateCategoryQuestion(view_.categoryBox(0).Text()))) return;
  // Its section comes with the first entry stored; the menus do not show it.
  box.AddItem(name);
  box.SetListIndex(box.ListCount() - 1);
  OnCategoryChosen(1);
}

void DatabaseEditor::FillInfoList() {
  p_.platform.SetBusyCursor(true);
  ListBox& list = view_.entryList();
  list.Clear();
  const std::string& category = p_.lists.ListCategory();
  const std::string& subcategory = p_.lists.ListSubcategory();
  if (category == "Constants") {
    SetTabStops(list, 85, 160, 250, 300, 400);
  } else {
    SetTabStops(list, 85, 159, 160, 250, 400);
  }
  std::string keys = p_.ini.ReadIniSection(category + "-" + subcategory) + kListSeparator;
  for (std::string key = IniAccess::PopListItem(keys); !key.empty();
       key = IniAccess::PopListItem(keys)) {
    EntryFields fields{key, "", ""};
    fields[kValueField] =
        p_.ini.ReadIniValue(category, subcategory, key, &fields[kDescriptionField]);
    list.AddItem(JoinEntryListLine(fields));
  }
  for (int field = 0; field < 3; ++field)
    view_.field(field).SetText("");
  list.AddItem("");
  p_.platform.SetBusyCursor(false);
}

void DatabaseEditor::OnEntryChosen() {
  const IniOperation operation(p_.store);  // each of the user's actions is one operation
  const ListBox& list = view_.entryList();
  SplitToFields(list.Item(list.ListIndex()));
  // No line chosen: the fields take a new entry.
  editedLine_ = list.ListIndex() < 0 ? 0 : list.ListIndex();
}

void DatabaseEditor::SplitToFields(std::string_view line) {
  const EntryFields fields = SplitEntryListLine(line);
  for (int field = 0; field < 3; ++field) {
    view_.field(field).SetText(fields[static_cast<std::size_t>(field)]);
  }
}

void DatabaseEditor::OnEntryListKeyDown(int& keyCode) {
  keyCode = 0;
}

void DatabaseEditor::OnFieldKey(int index, int& keyAscii) {
  const IniOperation operation(p_.store);  // each of the user's actions is one operation
  if (keyAscii != kEnterKey) return;
  keyAscii = 0;
  if (index == kAbbreviationField) {
    // Leaving the abbreviation field stores the entry as leaving it by hand would.
    view_.field(kValueField).SetFocus();
    OnFieldLeft(kAbbreviationField);
    return;
  }
  OnFieldLeft(index);
}

void DatabaseEditor::OnFieldLeft(int index) {
  const IniOperation operation(p_.store);  // each of the user's actions is one operation
  const ListBox& list = view_.entryList();
  const int edited = editedLine_ < list.ListCount() ? editedLine_ : 0;
  const EntryFields old = SplitEntryListLine(list.Item(edited));
  const EntryFields now = TrimmedFields();
  if (now[kAbbreviationField].empty() || now[kValueField].empty()) return;
  if (now == old || !CanStore(now)) return;
  const bool renamed = edited != 0 && now[kAbbreviationField] != old[kAbbreviationField];
  // No keeps the old entry: the new one is a copy under the new abbreviation.
  const bool replaces =
      !renamed || Ask(text::ReplaceQuestion(old[kAbbreviationField], now[kAbbreviationField]));
  bool oldKeyGone = false;
  if (!StoreInFile(old, now, renamed && replaces, oldKeyGone)) return;
  const bool oldLineGoes = edited != 0 && replaces && (!renamed || oldKeyGone);
  ListStoredEntry(now, oldLineGoes ? edited : 0, index);
}

bool DatabaseEditor::StoreInFile(const EntryFields& old, const EntryFields& now, bool rename,
                                 bool& oldKeyGone) {
  const std::string& oldKey = old[kAbbreviationField];
  const std::string& newKey = now[kAbbreviationField];
  // Keys ignore letter case: a rename in letter case alone would write over the old key in place
  // and then delete it, so the old key goes first.
  const bool caseOnly = rename && EqualsIgnoringCase(oldKey, newKey);
  if (caseOnly && !WriteEntry(oldKey, kDeleteKey)) return false;
  if (!WriteEntry(newKey, StoredValueText(now))) return false;
  // Should the old key stay after all, so does its line.
  oldKeyGone = caseOnly || (rename && WriteEntry(oldKey, kDeleteKey));
  return true;
}

void DatabaseEditor::ListStoredEntry(const EntryFields& now, int replacedLine, int leftField) {
  ListBox& list = view_.entryList();
  if (replacedLine != 0) list.RemoveItem(replacedLine);
  // A line of the same key shows a value the file no longer holds.
  RemoveLinesOf(now[kAbbreviationField]);
  const std::string line = JoinEntryListLine(now);
  list.AddItem(line);
  if (list.ListCount() == 0 || !list.Item(0).empty()) list.AddItem("");
  for (int item = 1; item < list.ListCount(); ++item) {
    if (list.Item(item) == line) {
      list.SetListIndex(item);
      break;
    }
  }
  OnEntryChosen();
  // Tab from the value to the description stores the entry on the way: the description is
  // typed where the user went, not in front of the abbreviation.
  const Control* focused = view_.FocusedControl();
  for (int field = 0; field < 3; ++field) {
    if (field != leftField && focused == &view_.field(field)) return;
  }
  view_.field(kAbbreviationField).SetFocus();
}

void DatabaseEditor::OnButton(int index) {
  const IniOperation operation(p_.store);  // each of the user's actions is one operation
  switch (index) {
    case kSave:
      Save();
      break;
    case kCancel:
      Close();
      break;
    case kDelete:
      Delete();
      break;
    case kNewEntry:
      SelectBlankLine();
      view_.field(kAbbreviationField).SetFocus();
      break;
    default:
      break;
  }
}

void DatabaseEditor::Save() {
  // A failed copy leaves the main file as it was and the window open, with the changes kept.
  if (!p_.store.CopyFile(p_.ini.CurrentIniFile(), savedIniFile_)) {
    Tell(text::MainFileNotReplaced(savedIniFile_, p_.ini.CurrentIniFile()));
    return;
  }
  saved_ = true;
  Close();
}

// The entry of the selected line goes, without a question; the fields then take a new entry.
void DatabaseEditor::Delete() {
  ListBox& list = view_.entryList();
  const int selected = list.ListIndex();
  if (selected <= 0) return;
  if (!WriteEntry(SplitEntryListLine(list.Item(selected))[kAbbreviationField], kDeleteKey)) return;
  list.RemoveItem(selected);
  SelectBlankLine();
}

void DatabaseEditor::Close() {
  view_.Close();
  OnClosed();
}

void DatabaseEditor::SelectBlankLine() {
  view_.entryList().SetListIndex(0);
  OnEntryChosen();
}

bool DatabaseEditor::Ask(const std::string& question) {
  return p_.platform.AskYesNo(question, text::kEditorTitle);
}

void DatabaseEditor::Tell(const std::string& message) {
  p_.platform.ShowMessage(message, MessageIcon::Exclamation, text::kEditorTitle);
}

EntryFields DatabaseEditor::TrimmedFields() {
  EntryFields fields;
  for (int field = 0; field < 3; ++field) {
    TextBox& box = view_.field(field);
    const std::string text = box.Text();
    std::string& trimmed = fields[static_cast<std::size_t>(field)];
    trimmed = TrimBlanks(text);
    if (trimmed != text) box.SetText(trimmed);
  }
  return fields;
}

bool DatabaseEditor::CanStore(const EntryFields& fields) {
  // A constant is named in angle brackets, which are read without their blanks: a name with a
  // blank in it could never be found.
  const std::string& abbreviation = fields[kAbbreviationField];
  if (p_.lists.ListCategory() == "Constants" &&
      abbreviation.find_first_of(" \t") != std::string::npos) {
    Tell(text::BlankInConstantName(abbreviation));
    return false;
  }
  const std::string section = p_.lists.ListCategory() + "-" + p_.lists.ListSubcategory();
  const struct {
    std::string_view part;
    std::optional<char> refused;
  } checks[] = {
      {"A subcategory name", RefusedInSection(section)},
      {"An abbreviation", RefusedInKey(fields[kAbbreviationField])},
      // The first "|" of a stored text ends the value and begins the description.
      {"A value", fields[kValueField].find('|') != std::string::npos
                      ? std::optional<char>('|')
                      : RefusedInValue(fields[kValueField])},
      {"A description", RefusedInValue(fields[kDescriptionField])},
  };
  for (const auto& check : checks) {
    if (check.refused) {
      Tell(text::CannotStore(check.part, *check.refused));
      return false;
    }
  }
  return true;
}

bool DatabaseEditor::WriteEntry(std::string_view key, std::string_view value) {
  if (p_.ini.WriteIniValue(p_.lists.ListCategory(), p_.lists.ListSubcategory(), key, value)) {
    return true;
  }
  Tell(text::EntryNotWritten(p_.ini.CurrentIniFile()));
  return false;
}

void DatabaseEditor::RemoveLinesOf(std::string_view key) {
  ListBox& list = view_.entryList();
  for (int item = list.ListCount() - 1; item >= 1; --item) {
    if (EqualsIgnoringCase(SplitEntryListLine(list.Item(item))[kAbbreviationField], key)) {
      list.RemoveItem(item);
    }
  }
}

}  // namespace torvane
