#pragma once
// The writers that the crash trials kill: each changes database files step after step, the way
// one part of the program does. A writer is deterministic, so the trials can rehearse it and
// know every whole file it can leave behind. A new writer (the editor's Save, a contribution)
// is one more entry of CrashWriters().

#include <functional>
#include <string>
#include <vector>

#include "app/Session.h"
#include "config/IniAccess.h"
#include "support/ShippedDatabase.h"

namespace torvane::crash_trials {

struct CrashWriter {
  std::string name;
  // The files it changes (names in the program directory) and what they hold at the start; all
  // of them are checked after every kill.
  std::vector<std::pair<std::string, std::string>> startFiles;
  // Step k (1, 2, ...) of its writing, in a session over the program directory.
  std::function<void(Session&, int)> step;
};

inline const std::string kSeparator(1, '\0');  // the value that deletes

inline const char* kContributions =
    "[Contributed]\n"
    "Misc=|owner@example.org\n"
    "[Contributed-Misc]\n"
    "MASS=42\n"
    "[Contributed-Radicals]\n"
    "Cx=CO\n";

inline const char* kPasswords =
    "[Permissions]\n"
    "owner@example.org=$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA\n"
    "[owner@example.org]\n"
    "Misc:MASS=42'Some One 22.12.2026 12:00:00\n";

// Writes through WriteIniValue on one of the three files, switching CurrentIniFile as the parts
// of the program that write the other two files do. Each step writes a value in place, appends
// a key (a longer file) or deletes one (a shorter file).
inline void WriteMain(Session& session, int k) {
  IniAccess& ini = session.ini;
  const std::string n = std::to_string(k);
  switch (k % 4) {
    case 0:
      ini.WriteIniValue("Options", "", "Default Significant Digits", std::to_string(k % 10));
      break;
    case 1:
      ini.WriteIniValue("Constants", "Physical", "TRIAL", n + "|trial " + n);
      break;
    case 2:
      ini.WriteIniValue("Examples", "Trials", "Trial " + n,
                        "1+" + n + std::string(k % 7 * 40, ' ') + "|x");
      break;
    case 3:
      ini.WriteIniValue("Examples", "Trials", "Trial " + std::to_string(k - 1), kSeparator);
      break;
  }
}

inline void WriteContributed(Session& session, int k) {
  const ScopedIniFile contributed(session.ini, session.files.contributedIniFile);
  const std::string n = std::to_string(k);
  switch (k % 3) {
    case 0:
      session.ini.WriteIniValue("Contributed", "Misc", "MASS" + std::to_string(k - 2), kSeparator);
      break;
    case 1:
      session.ini.WriteIniValue("Contributed", "Misc", "MASS" + n, n + "." + n);
      break;
    case 2:
      session.ini.WriteIniValue("Contributed", "", "Trial" + n, "T" + n + "|owner@example.org");
      break;
  }
}

inline void WritePasswords(Session& session, int k) {
  const ScopedIniFile passwords(session.ini, session.files.passwordIniFile);
  const std::string n = std::to_string(k);
  switch (k % 3) {
    case 0:
      session.ini.WriteIniValue("Permissions", "", "user" + std::to_string(k - 2) + "@example.org",
                                kSeparator);
      break;
    case 1:
      session.ini.WriteIniValue("Permissions", "", "user" + n + "@example.org",
                                "$argon2id$v=19$m=65536,t=2,p=1$" + n);
      break;
    case 2:
      session.ini.WriteIniValue("owner@example.org", "", "Misc:MASS" + n,
                                n + "'Some One 22.12.2026 12:00:00");
      break;
  }
}

inline std::vector<CrashWriter> CrashWriters() {
  const std::string main = testing_support::ShippedDatabaseText();
  return {
      {"TORVANE.INI", {{"TORVANE.INI", main}}, WriteMain},
      {"TORVANEC.INI", {{"TORVANE.INI", main}, {"TORVANEC.INI", kContributions}}, WriteContributed},
      {"TORVANEP.INI", {{"TORVANE.INI", main}, {"TORVANEP.INI", kPasswords}}, WritePasswords},
  };
}

}  // namespace torvane::crash_trials
