#pragma once
// The Modify Database window's logic: the user picks a category (Constants or Examples) and one
// of its subcategories, sees its entries (abbreviation, value, description) in a sorted list
// whose line 0 is always blank, edits them in three fields and saves or cancels. Every change
// goes at once into a working copy of the main file; Save copies it back over the main file,
// Cancel leaves the main file as it was.

#include <string>
#include <string_view>

#include "editor/EntryListLine.h"
#include "forms/EditorWindowEvents.h"
#include "forms/PlatformServices.h"

namespace torvane {

class DataLists;
class EditorWindowView;
class IniAccess;
class IniFileStore;
struct ProgramFiles;

// The parts of the session the editor works with. The lists give the subcategories (the items of
// the main window's Constants and Examples menus) and hold ListCategory and ListSubcategory.
struct EditorParts {
  PlatformServices& platform;
  IniAccess& ini;
  IniFileStore& store;
  DataLists& lists;
  const ProgramFiles& files;
};

class DatabaseEditor : public ModalWindow, public EditorWindowEvents {
 public:
  // The buttons, by index.
  static constexpr int kSave = 0, kCancel = 1, kDelete = 2, kNewEntry = 3;

  DatabaseEditor(const EditorParts& parts, EditorWindowView& view) : p_(parts), view_(view) {}

  std::string_view WindowName() const override { return "frmModify"; }

  // Copies the main file (CurrentIniFile) to the working copy, points CurrentIniFile at the copy
  // and shows the first subcategory of Constants. When the copy fails it says so and returns
  // false: the window must not open (a stale copy would be saved over newer data), and
  // CurrentIniFile is unchanged.
  [[nodiscard]] bool Open();
  // CurrentIniFile names the main file again; further calls do nothing.
  void OnClosed() override;

  // 0: the two categories, Constants chosen; 1: "<NEW>" and the subcategories of the category
  // shown, the first one chosen.
  void FillCategoryList(int index);
  void OnCategoryChosen(int index) override;
  // Enter in the subcategory box chooses the subcategory typed (letter case and blanks at both
  // ends do not matter), or creates it after asking.
  void OnCategoryKey(int index, int& keyAscii) override;
  // Fills the list with the entries of ListCategory-ListSubcategory and the blank line, and
  // empties the fields.
  void FillInfoList();
  void OnEntryChosen() override;
  void SplitToFields(std::string_view line);
  // The list takes no keys.
  void OnEntryListKeyDown(int& keyCode) override;
  void OnFieldKey(int index, int& keyAscii) override;
  // Stores the entry in the fields: a new one, a changed one, or under a new abbreviation (after
  // asking whether it replaces the old one or is a copy).
  void OnFieldLeft(int index) override;
  void OnButton(int index) override;
  void OnSave() override { OnButton(kSave); }
  void OnCancel() override { OnButton(kCancel); }

  // The list line whose entry is in the fields; 0 (the blank line) for a new entry.
  int EditedLine() const { return editedLine_; }
  bool Closed() const { return closed_; }
  // Save copied the working copy over the main file.
  bool Saved() const { return saved_; }

 private:
  bool Ask(const std::string& question);
  void Tell(const std::string& message);
  // The fields without blanks at both ends, written back into the text boxes.
  EntryFields TrimmedFields();
  // False, after naming the character at fault, when the file could not hold the entry.
  bool CanStore(const EntryFields& fields);
  // Writes (or with the list separator deletes) a key of ListCategory-ListSubcategory; false,
  // after saying so, when the working copy could not be written.
  [[nodiscard]] bool WriteEntry(std::string_view key, std::string_view value);
  // Writes the entry's key; with rename the old key goes too (oldKeyGone says whether it went).
  // False when the entry could not be stored.
  [[nodiscard]] bool StoreInFile(const EntryFields& old, const EntryFields& now, bool rename,
                                 bool& oldKeyGone);
  // Lists the stored entry in place of replacedLine (0: none) and chooses its line. The focus
  // goes to the abbreviation unless the user has put it into another of the fields.
  void ListStoredEntry(const EntryFields& now, int replacedLine, int leftField);
  // Removes the lines other than line 0 whose abbreviation names key (keys ignore letter case).
  void RemoveLinesOf(std::string_view key);
  void SelectBlankLine();
  void Save();
  void Delete();
  void Close();

  EditorParts p_;
  EditorWindowView& view_;
  std::string savedIniFile_;
  int editedLine_ = 0;
  bool loaded_ = false;
  bool closed_ = false;
  bool saved_ = false;
};

}  // namespace torvane
