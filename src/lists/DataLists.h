#pragma once
// The database as the lists offer it: the key lists of the Constants, Examples and Contributed
// categories (what their menus show), the entries of the subcategory chosen for the list beside
// the entry line, and the radical names the formula reader may expand. Data and logic only: the
// window's controller shows them.

#include <string>
#include <string_view>
#include <vector>

#include "config/ProgramFiles.h"
#include "lists/DatabaseLists.h"
#include "lists/PublishedKeyLists.h"

namespace torvane {

class IniAccess;

// The entries of one subcategory as the list shows them.
struct SubcategoryList {
  std::string tag;                 // the subcategory's prefix
  std::vector<std::string> items;  // "prefix name  (description)", in file order
};

class DataLists {
 public:
  DataLists(IniAccess& ini, const ProgramFiles& files)
      : ini_(ini), files_(files), database_(ini, files) {}

  // Rebuilds the radical names and the three key lists from the files, and publishes them.
  void FillLists();

  // The kept lists as this thread's calculations read them.
  DatabaseLists& Database() { return database_; }
  // Where the kept lists are published for the calculations of other threads.
  PublishedKeyLists& Published() { return published_; }

  const std::string& ConstantsKeys() const { return database_.Keys().constants; }
  const std::string& ExamplesKeys() const { return database_.Keys().examples; }
  const std::string& ContributedKeys() const { return database_.Keys().contributed; }
  // The key names of a key list, in file order (the walk ends at the first empty one).
  static std::vector<std::string> KeysOf(const std::string& keyList);

  const std::string& ListCategory() const { return listCategory_; }
  const std::string& ListSubcategory() const { return listSubcategory_; }
  void SetList(std::string category, std::string subcategory) {
    listCategory_ = std::move(category);
    listSubcategory_ = std::move(subcategory);
  }
  // The file that holds a category: the contributed file for "Contributed".
  const std::string& FileOf(std::string_view category) const;

  // The entries of ListCategory-ListSubcategory, read from the current INI file.
  SubcategoryList ReadSubcategoryList();
  // The entry's name in a list item: without the tag and the description after two blanks.
  static std::string EntryNameOf(std::string_view item, std::string_view tag);
  // The value of an entry of the list's subcategory, read from its category's file.
  std::string EntryValue(std::string_view name);

 private:
  IniAccess& ini_;
  const ProgramFiles& files_;
  DatabaseLists database_;
  PublishedKeyLists published_;
  std::string listCategory_, listSubcategory_;
};

}  // namespace torvane
