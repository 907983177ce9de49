#include "lists/ConstantLookup.h"

#include "config/IniAccess.h"
#include "config/ProgramFiles.h"
#include "engine/NumberText.h"
#include "lists/DatabaseLists.h"
#include "lists/MemoryLookup.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// The decimal text of a memory's value as a constant: a leading blank for values that are not
// negative, where the sign would stand.
std::string SignedValueText(double value) {
  const std::string text = GeneralNumberText(value);
  return value < 0 ? text : " " + text;
}

}  // namespace

std::string ConstantLookup::ResolveConstant(std::string_view name, int& memoryIndex,
                                            const MemoryLookup& memories) {
  std::string s;
  for (char c : name) {
    if (c != ' ') s += UpperAscii(c);
  }
  // Names of functions of X are looked up only among the functions of X.
  std::string subcategory;
  if (Contains(s, "(X)")) {
    subcategory = "F(X)";
    memoryIndex = 0;
  } else {
    memoryIndex = memories.FindMemoryByFormula(s);
  }
  if (memoryIndex > 0) return SignedValueText(memories.Value(memoryIndex));
  if (s.size() < 2) return "";
  const std::string bare = s.substr(1, s.size() - 2);

  std::string mainSubcategory = subcategory;
  std::string mainName = bare;
  ini_.SetCurrentIniFile(files_.mainIniFile);
  std::string value = FindConstant("Constants", lists_.Keys().constants, mainSubcategory, mainName);
  if (!value.empty()) return value;
  // The contributed search starts from the name as written: a main-file prefix that matched
  // above says nothing about the contributed categories.
  std::string contributedSubcategory = subcategory;
  std::string contributedName = bare;
  ScopedIniFile contributed(ini_, files_.contributedIniFile);
  return FindConstant("Contributed", lists_.Keys().contributed, contributedSubcategory,
                      contributedName);
}

std::string ConstantLookup::FindConstant(std::string_view category, const std::string& keyList,
                                         std::string& subcategory, std::string& name) {
  if (subcategory.empty()) {
    std::string walk = keyList;
    for (std::string key = IniAccess::PopListItem(walk); !key.empty();
         key = IniAccess::PopListItem(walk)) {
      key = UpperCase(key);
      const std::string prefix = UpperCase(ini_.ReadIniValue(category, "", key));
      if (prefix.empty()) {
        std::string value = ini_.ReadIniValue(category, key, name);
        if (!value.empty()) return value;
      } else if (name.starts_with(prefix)) {
        name.erase(0, prefix.size());
        subcategory = key;
        break;
      }
    }
  }
  return ini_.ReadIniValue(category, subcategory, name);
}

}  // namespace torvane
