#include "lists/DataLists.h"

#include "config/IniAccess.h"
#include "config/Options.h"
#include "forms/MainWindowView.h"
#include "forms/PlatformServices.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

void RemoveRunTimeItems(MenuItemArray& menu, int count) {
  for (int index = count; index >= 1; --index) menu.Unload(index);
}

}  // namespace

void DataLists::FillLists() {
  ini_.SetCurrentIniFile(files_.mainIniFile);
  radicalKeys_ = std::string(1, kListSeparator) + ini_.ReadIniSection("Constants-Radicals") +
                 kListSeparator;
  constantRadicalsLength_ = radicalKeys_.size();
  {
    ScopedIniFile contributed(ini_, files_.contributedIniFile);
    radicalKeys_ += kListSeparator + ini_.ReadIniSection("Contributed-Radicals") + kListSeparator;
  }

  RemoveRunTimeItems(window_.mnuConst(), constantsMenuCount_);
  RemoveRunTimeItems(window_.mnuExp(), examplesMenuCount_);
  RemoveRunTimeItems(window_.mnuMore(), contributedMenuCount_);

  constantsKeys_ = ini_.ReadIniSection("Constants") + kListSeparator;
  constantsMenuCount_ = FillMenu(window_.mnuConst(), constantsKeys_);
  examplesKeys_ = ini_.ReadIniSection("Examples") + kListSeparator;
  examplesMenuCount_ = FillMenu(window_.mnuExp(), examplesKeys_);
  {
    ScopedIniFile contributed(ini_, files_.contributedIniFile);
    contributedKeys_ = ini_.ReadIniSection("Contributed") + kListSeparator;
  }
  contributedMenuCount_ = FillMenu(window_.mnuMore(), contributedKeys_);
}

// One run-time item per subcategory key; the placeholder item 0 is hidden once there is one.
int DataLists::FillMenu(MenuItemArray& menu, const std::string& keys) {
  std::string walk = keys;
  int count = 0;
  for (std::string key = IniAccess::PopListItem(walk); !key.empty();
       key = IniAccess::PopListItem(walk)) {
    ++count;
    menu.Load(count);  // an item that exists already is reused
    menu.Item(count).SetCaption(key);
    menu.Item(count).SetVisible(true);
    menu.Item(0).SetVisible(false);
  }
  return count;
}

void DataLists::ChooseSubcategory(std::string_view category, MenuItemArray& menu, int index,
                                  const std::string& file) {
  if (!menu.Exists(index)) return;
  listCategory_ = category;
  listSubcategory_ = menu.Item(index).Caption();
  ScopedIniFile scope(ini_, file);
  ShowList();
}

void DataLists::mnuConst_Click(int index) {
  ChooseSubcategory("Constants", window_.mnuConst(), index, files_.mainIniFile);
}

void DataLists::mnuExp_Click(int index) {
  ChooseSubcategory("Examples", window_.mnuExp(), index, files_.mainIniFile);
}

void DataLists::mnuMore_Click(int index) {
  ChooseSubcategory("Contributed", window_.mnuMore(), index, files_.contributedIniFile);
  ini_.SetCurrentIniFile(files_.mainIniFile);
}

void DataLists::ShowList() {
  platform_.SetBusyCursor(true);
  ListBox& list = window_.lstKey();
  list.SetVisible(false);
  std::string keys = ini_.ReadIniSection(listCategory_ + "-" + listSubcategory_) + kListSeparator;
  list.Clear();
  const std::string tag = ini_.ReadIniValue(listCategory_, "", listSubcategory_);
  list.SetTag(tag);
  for (std::string key = IniAccess::PopListItem(keys); !key.empty();
       key = IniAccess::PopListItem(keys)) {
    std::string description;
    ini_.ReadIniValue(listCategory_, listSubcategory_, key, &description);
    const std::string shown =
        (!description.empty() && description != key) ? "  (" + description + ")" : "";
    list.AddItem(TrimBlanks(tag + " " + key + shown));
  }
  list.SetVisible(true);
  platform_.SetBusyCursor(false);
}

void DataLists::lstKey_Click() {
  ListBox& list = window_.lstKey();
  if (list.ListIndex() < 0) return;
  const std::string tag = list.Tag();
  const std::string item = list.Item(list.ListIndex());
  std::string name(TrimBlanks(std::string_view(item).substr(std::min(tag.size(), item.size()))));
  if (const auto description = name.find("  ("); description != std::string::npos) {
    name.resize(description);
  }
  TextBox& entry = window_.entryline();
  if (listCategory_ == "Examples") {
    entry.SetText(ini_.ReadIniValue("Examples", listSubcategory_, name));
    entry.SetFocus();
    if (deliverEnter_) deliverEnter_();
    return;
  }
  if (options_.UseAbbreviations) {
    ReplaceEntrySelection("<" + tag + name + ">");
  } else {
    const std::string& file =
        listCategory_ == "Contributed" ? files_.contributedIniFile : files_.mainIniFile;
    ScopedIniFile scope(ini_, file);
    ReplaceEntrySelection("(" + ini_.ReadIniValue(listCategory_, listSubcategory_, name) + ")");
  }
  entry.SetSelStart(static_cast<int>(entry.Text().size()));
  entry.SetFocus();
}

void DataLists::ReplaceEntrySelection(std::string_view text) {
  TextBox& entry = window_.entryline();
  const std::string current = entry.Text();
  const auto start = std::min(current.size(), static_cast<std::size_t>(entry.SelStart()));
  const auto end = std::min(current.size(), start + static_cast<std::size_t>(entry.SelLength()));
  entry.SetText(current.substr(0, start) + std::string(text) + current.substr(end));
}

}  // namespace torvane
