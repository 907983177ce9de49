/*
 * Gathers the request link's settings from three sources: the process environment, the main ini
 * file and built-in defaults. The environment is taken first as plain texts, then Read lets each
 * of its values stand over the ini value, and the default fills in where neither gives a usable
 * one. Numbers from the ini file fall back silently when out of range, so a bad entry does not
 * stop the read.
 */
#include "weblink/LinkSettings.h"

#include <cmath>
#include <cstdlib>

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
  // Rounded before the range test, so 60000.4 still counts as 60000. The test is written as a
  // negation so that NaN fails it too, which keeps the cast to int defined.
  const double number = std::nearbyint(NumberAtStart(value));
  if (!(number >= low && number <= high)) return fallback;
  return static_cast<int>(number);
}

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return value;
}

// directory must not be empty, because front() reads its first character; Read puts the default in
// place of an empty one before it gets here.
std::string InProgramDirectory(const std::string& directory, const ProgramFiles& files) {
  return directory.front() == '/' ? directory : files.programDirectory + "/" + directory;
}

}  // namespace

LinkEnvironment LinkEnvironment::OfProcess() {
  return {Variable("TORVANE_LINK_ADDRESS"), Variable("TORVANE_LINK_PORT"),
          Variable("TORVANE_ANSWER_DIRECTORY")};
}

std::optional<int> LinkSettings::PortNumber(const std::string& text) {
  // Five digits reach 99999 at most, so the sum below cannot overflow. "08642" gives 8642, while
  // "70000" passes the loop and fails the limit after it.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number > 65535) return std::nullopt;
  return number;
}

LinkSettings LinkSettings::Read(IniAccess& ini, const ProgramFiles& files) {
  return Read(ini, files, LinkEnvironment::OfProcess());
}

LinkSettings LinkSettings::Read(IniAccess& ini, const ProgramFiles& files,
                                const LinkEnvironment& environment) {
  ScopedIniFile main(ini, files.mainIniFile);
  LinkSettings settings;
  settings.answerDirectory =
      environment.answerDirectory.value_or(ini.ReadIniValue("Options", "", "Answer Directory"));
  settings.answerDirectory = settings.answerDirectory.empty()
                                 ? files.programDirectory + "/register"
                                 : InProgramDirectory(settings.answerDirectory, files);
  settings.answerTemplate = files.programDirectory + "/torvane.ht_";
  settings.timerInterval =
      ConfiguredNumber(ini.ReadIniValue("Options", "", "Link Timer Interval"), 0, 60'000, 10);
  if (std::string address =
          environment.address.value_or(ini.ReadIniValue("Options", "", "Link Address"));
      !address.empty()) {
    settings.address = std::move(address);
  }
  // An environment text that is no port number counts as not set: the ini value is used then, and
  // 8642 after that.
  const std::optional<int> environmentPort =
      environment.port ? PortNumber(*environment.port) : std::nullopt;
  settings.port = environmentPort.value_or(
      ConfiguredNumber(ini.ReadIniValue("Options", "", "Link Port"), 0, 65535, 8642));
  settings.hostNames = ServedHosts::ParseNames(ini.ReadIniValue("Options", "", "Link Host Names"));
  settings.threads = ConfiguredNumber(ini.ReadIniValue("Options", "", "Link Threads"), 0, 256, 0);
  return settings;
}

}  // namespace torvane
