/*
 * Reads key lists and subcategory entries through the shared INI access and turns them into list
 * text and back. SetList's choice steers ReadSubcategoryList and EntryValue; EntryNameOf recovers
 * from a shown item the name EntryValue needs.
 */
#include "lists/DataLists.h"

#include "config/IniAccess.h"
#include "text/TextBasics.h"

namespace torvane {

void DataLists::FillLists() {
  database_.Use(ReadKeyLists(ini_, files_));
  // Publishes the same object the database now uses, so it must follow Use.
  published_.Publish(database_.SharedKeys());
}

std::vector<std::string> DataLists::KeysOf(const std::string& keyList) {
  std::vector<std::string> keys;
  std::string walk = keyList;
  for (std::string key = IniAccess::PopListItem(walk); !key.empty();
       key = IniAccess::PopListItem(walk)) {
    keys.push_back(std::move(key));
  }
  return keys;
}

const std::string& DataLists::FileOf(std::string_view category) const {
  return category == "Contributed" ? files_.contributedIniFile : files_.mainIniFile;
}

SubcategoryList DataLists::ReadSubcategoryList() {
  SubcategoryList list;
  const std::string keys =
      ini_.ReadIniSection(listCategory_ + "-" + listSubcategory_) + kListSeparator;
  list.tag = ini_.ReadIniValue(listCategory_, "", listSubcategory_);
  for (const std::string& key : KeysOf(keys)) {
    std::string description;
    ini_.ReadIniValue(listCategory_, listSubcategory_, key, &description);
    // A description that merely repeats the key is not shown.
    const std::string shown =
        (!description.empty() && description != key) ? "  (" + description + ")" : "";
    // Trimming drops the leading blank an empty tag would leave.
    list.items.emplace_back(TrimBlanks(list.tag + " " + key + shown));
  }
  return list;
}

std::string DataLists::EntryNameOf(std::string_view item, std::string_view tag) {
  // With tag "ph", "ph NA  (Avogadro)" becomes "NA". The clamp keeps substr from throwing when the
  // item is shorter than the tag.
  std::string name(TrimBlanks(item.substr(std::min(tag.size(), item.size()))));
  if (const auto description = name.find("  ("); description != std::string::npos) {
    name.resize(description);
  }
  return name;
}

std::string DataLists::EntryValue(std::string_view name) {
  ScopedIniFile scope(ini_, FileOf(listCategory_));
  return ini_.ReadIniValue(listCategory_, listSubcategory_, name);
}

}  // namespace torvane
