#include "weblink/LinkSettings.h"

#include <cmath>

#include "config/IniAccess.h"
#include "config/ProgramFiles.h"
#include "engine/NumberText.h"
#include "weblink/ServedHosts.h"

namespace torvane {
namespace {

// The whole number of a configured value within [low, high]; fallback when it is missing or
// out of range.
int ConfiguredNumber(const std::string& value, int low, int high, int fallback) {
  if (value.empty()) return fallback;
  const double number = std::nearbyint(NumberAtStart(value));
  if (!(number >= low && number <= high)) return fallback;
  return static_cast<int>(number);
}

}  // namespace

LinkSettings LinkSettings::Read(IniAccess& ini, const ProgramFiles& files) {
  ScopedIniFile main(ini, files.mainIniFile);
  LinkSettings settings;
  settings.answerDirectory = ini.ReadIniValue("Options", "", "Answer Directory");
  if (settings.answerDirectory.empty()) {
    settings.answerDirectory = files.programDirectory + "/register";
  } else if (settings.answerDirectory.front() != '/') {
    settings.answerDirectory = files.programDirectory + "/" + settings.answerDirectory;
  }
  settings.answerTemplate = files.programDirectory + "/torvane.ht_";
  settings.timerInterval =
      ConfiguredNumber(ini.ReadIniValue("Options", "", "Link Timer Interval"), 0, 60'000, 10);
  if (std::string address = ini.ReadIniValue("Options", "", "Link Address"); !address.empty()) {
    settings.address = std::move(address);
  }
  settings.port = ConfiguredNumber(ini.ReadIniValue("Options", "", "Link Port"), 0, 65535, 8642);
  settings.hostNames = ServedHosts::ParseNames(ini.ReadIniValue("Options", "", "Link Host Names"));
  settings.threads = ConfiguredNumber(ini.ReadIniValue("Options", "", "Link Threads"), 0, 256, 0);
  return settings;
}

}  // namespace torvane
