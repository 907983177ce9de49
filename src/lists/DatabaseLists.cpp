#include "lists/DatabaseLists.h"

#include "config/IniAccess.h"
#include "config/ProgramFiles.h"

namespace torvane {

DatabaseLists::DatabaseLists(IniAccess& ini, const ProgramFiles& files)
    : ini_(ini), files_(files), keys_(std::make_shared<const KeyLists>()) {}

std::string DatabaseLists::MainRadical(std::string_view name) {
  // At rest the main file is the current one: the formula reader asks here for every radical.
  if (ini_.CurrentIniFile() == files_.mainIniFile) {
    return ini_.ReadIniValue("Constants", "Radicals", name);
  }
  ScopedIniFile main(ini_, files_.mainIniFile);
  return ini_.ReadIniValue("Constants", "Radicals", name);
}

std::string DatabaseLists::ContributedRadical(std::string_view name) {
  ScopedIniFile contributed(ini_, files_.contributedIniFile);
  return ini_.ReadIniValue("Contributed", "Radicals", name);
}

}  // namespace torvane
