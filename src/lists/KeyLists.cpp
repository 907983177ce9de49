/*
 * Builds one complete KeyLists object, switching between the main and contributed files, and hands
 * it out as const so that readers can share it.
 */
#include "lists/KeyLists.h"

#include "config/IniAccess.h"
#include "config/ProgramFiles.h"
#include "text/TextBasics.h"

namespace torvane {

std::shared_ptr<const KeyLists> ReadKeyLists(IniAccess& ini, const ProgramFiles& files) {
  auto keys = std::make_shared<KeyLists>();
  ini.SetCurrentIniFile(files.mainIniFile);
  keys->radicals =
      std::string(1, kListSeparator) + ini.ReadIniSection("Constants-Radicals") + kListSeparator;
  // Taken before the contributed names are appended, so it marks where the main file's part ends.
  keys->constantRadicalsLength = keys->radicals.size();
  {
    // The inner scope ends here so that Constants and Examples come from the main file again.
    ScopedIniFile contributed(ini, files.contributedIniFile);
    keys->radicals += kListSeparator + ini.ReadIniSection("Contributed-Radicals") + kListSeparator;
  }
  keys->constants = ini.ReadIniSection("Constants") + kListSeparator;
  keys->examples = ini.ReadIniSection("Examples") + kListSeparator;
  ScopedIniFile contributed(ini, files.contributedIniFile);
  keys->contributed = ini.ReadIniSection("Contributed") + kListSeparator;
  return keys;
}

}  // namespace torvane
