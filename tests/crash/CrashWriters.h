#pragma once
// The writers that the crash trials kill: each changes database files step after step, the way
// one part of the program does. A writer is deterministic, so the trials can rehearse it and
// know every whole file it can leave behind. A new writer is one more entry of CrashWriters().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "config/IniAccess.h"
#include "config/IniFileStore.h"
#include "editor/DatabaseEditor.h"
#include "forms/InMemoryEditorWindow.h"
#include "support/CheapPasswordEntry.h"
#include "support/DatabaseFixture.h"
#include "support/ShippedDatabase.h"
#include "text/QueryString.h"

namespace torvane::crash_trials {

// Step k (1, 2, ...) of one run of a writer.
using Steps = std::function<void(int)>;

struct CrashWriter {
  std::string name;
  // The files it changes (names in the program directory) and what they hold at the start; all
  // of them are checked after every kill.
  std::vector<std::pair<std::string, std::string>> startFiles;
  // The steps of one run in a session over the program directory, made afresh for every run (the
  // rehearsal, each child), so that a writer may keep state from step to step (an open window).
  std::function<Steps(Session&)> start;
  // What else the writer leaves in the program directory (generated pages, the answer folder);
  // not compared, but a temporary file of one of them must be gone after the next start.
  std::vector<std::string> byproducts = {};
  // Files that one write replaces one after the other, in this order (a contribution's deferred
  // change: the password file, then the contributed file); a kill between them is expected.
  std::vector<std::string> replacedInOrder = {};
};

// A writer whose steps need nothing but the session.
inline std::function<Steps(Session&)> Stateless(void (*step)(Session&, int)) {
  return
      [step](Session& session) -> Steps { return [step, &session](int k) { step(session, k); }; };
}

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

// Writes through WriteIniValue on one of the three files (a write that fails is no matter here:
// the trials look only at what is on disk), switching CurrentIniFile as the parts
// of the program that write the other two files do. Each step writes a value in place, appends
// a key (a longer file) or deletes one (a shorter file).
inline void WriteMain(Session& session, int k) {
  IniAccess& ini = session.ini;
  const std::string n = std::to_string(k);
  switch (k % 4) {
    case 0:
      (void)ini.WriteIniValue("Options", "", "Default Significant Digits", std::to_string(k % 10));
      break;
    case 1:
      (void)ini.WriteIniValue("Constants", "Physical", "TRIAL", n + "|trial " + n);
      break;
    case 2:
      (void)ini.WriteIniValue("Examples", "Trials", "Trial " + n,
                              "1+" + n + std::string(k % 7 * 40, ' ') + "|x");
      break;
    case 3:
      (void)ini.WriteIniValue("Examples", "Trials", "Trial " + std::to_string(k - 1), kSeparator);
      break;
  }
}

// "=" written as the query form writes it.
inline std::string ReplacedEquals(std::string text) {
  for (std::size_t at = text.find('='); at != std::string::npos; at = text.find('=', at)) {
    text.replace(at, 1, "%3D");
  }
  return text;
}

inline void WriteContributed(Session& session, int k) {
  const ScopedIniFile contributed(session.ini, session.files.contributedIniFile);
  const std::string n = std::to_string(k);
  switch (k % 3) {
    case 0:
      (void)session.ini.WriteIniValue("Contributed", "Misc", "MASS" + std::to_string(k - 2),
                                      kSeparator);
      break;
    case 1:
      (void)session.ini.WriteIniValue("Contributed", "Misc", "MASS" + n, n + "." + n);
      break;
    case 2:
      (void)session.ini.WriteIniValue("Contributed", "", "Trial" + n,
                                      "T" + n + "|owner@example.org");
      break;
  }
}

inline void WritePasswords(Session& session, int k) {
  const ScopedIniFile passwords(session.ini, session.files.passwordIniFile);
  const std::string n = std::to_string(k);
  switch (k % 3) {
    case 0:
      (void)session.ini.WriteIniValue("Permissions", "",
                                      "user" + std::to_string(k - 2) + "@example.org", kSeparator);
      break;
    case 1:
      (void)session.ini.WriteIniValue("Permissions", "", "user" + n + "@example.org",
                                      "$argon2id$v=19$m=65536,t=2,p=1$" + n);
      break;
    case 2:
      (void)session.ini.WriteIniValue("owner@example.org", "", "Misc:MASS" + n,
                                      n + "'Some One 22.12.2026 12:00:00");
      break;
  }
}

// The Modify Database window, as its user works it: open (the main file is copied to the
// working copy), add an entry or delete the one added before (written to the working copy), Save
// (the working copy is copied over the main file, and the window closes), again and again.
class EditorSaves {
 public:
  explicit EditorSaves(Session& session)
      : session_(session),
        editor_({session.platform, session.ini, session.store, session.lists, session.files},
                view_) {
    session.controller.FillLists();  // the window offers the subcategories of the menus
  }

  void Step(int k) {
    const IniOperation operation(session_.store);  // each action of the user is one operation
    const int cycle = (k - 1) / 3;
    switch (k % 3) {
      case 1:
        opened_ = editor_.Open();
        return;
      case 2:
        if (!opened_) return;
        if (cycle % 2 == 0) {
          Add("T" + std::to_string(cycle),
              std::to_string(cycle) + std::string(cycle % 5 * 30, '0'));
        } else {
          Delete("T" + std::to_string(cycle - 1));
        }
        return;
      case 0:
        if (opened_) editor_.OnButton(DatabaseEditor::kSave);
        return;
    }
  }

 private:
  void Add(const std::string& abbreviation, const std::string& value) {
    editor_.OnButton(DatabaseEditor::kNewEntry);
    view_.field(0).SetText(abbreviation);
    view_.field(1).SetText(value);
    view_.field(2).SetText("trial " + abbreviation);
    editor_.OnFieldLeft(2);
  }
  void Delete(const std::string& abbreviation) {
    const ListBox& list = view_.entryList();
    for (int line = 1; line < list.ListCount(); ++line) {
      if (list.Item(line).rfind(abbreviation + "\t", 0) != 0) continue;
      view_.entryList().SetListIndex(line);
      editor_.OnEntryChosen();
      editor_.OnButton(DatabaseEditor::kDelete);
      return;
    }
  }

  Session& session_;
  InMemoryEditorWindow view_;
  DatabaseEditor editor_;
  bool opened_ = false;
};

inline const char* kContributor = "trial@example.org";
inline const char* kContributorPassword = "trial-password";

// Contributions as the request link hands them over (a MODIFY request each), finishing at once:
// each stores a value (its record in the password file first, then the value in the contributed
// file), changes one, deletes one (record and value) or stores two; the first creates the
// category. The lists and the reference pages are rebuilt after each.
inline void Contribute(Session& session, int k) {
  const IniOperation operation(session.store);  // one link request
  const std::string n = std::to_string(k);
  std::string lines;
  switch (k % 4) {
    case 1:
      lines = "V" + n + "=" + n + ".5";
      break;
    case 2:
      lines = "V" + std::to_string(k - 1) + "=" + n + std::string(k % 7 * 20, '1');
      break;
    case 3:
      lines = "V" + std::to_string(k - 2) + "=";
      break;
    case 0:
      lines = "W" + n + "=1%0D%0AX" + n + "=2";
      break;
  }
  const std::string raw = "1 GET /calc?MODIFY=" + ReplacedEquals(lines) + "&user=" + kContributor +
                          "&name=Trial+Person&pass=" + kContributorPassword +
                          "&type=Trials&pre=none&GO=Store HTTP/1.1";
  session.contributions.StartContribution(
      raw, DecodeQueryString(raw), session.files.programDirectory + "/register/linkr1.htm", [] {});
}

inline std::vector<CrashWriter> CrashWriters() {
  const std::string main = testing_support::ShippedDatabaseText();
  const std::string contributorPasswords =
      "[Permissions]\n" + std::string(kContributor) + "=" +
      testing_support::CheapPasswordEntry(kContributorPassword) + "\n";
  return {
      {"TORVANE.INI", {{"TORVANE.INI", main}}, Stateless(WriteMain)},
      {"TORVANEC.INI",
       {{"TORVANE.INI", main}, {"TORVANEC.INI", kContributions}},
       Stateless(WriteContributed)},
      {"TORVANEP.INI",
       {{"TORVANE.INI", main}, {"TORVANEP.INI", kPasswords}},
       Stateless(WritePasswords)},
      {"editor-save",
       {{"TORVANE.INI", main}, {"TORVANE.IN_", ""}},
       [](Session& session) -> Steps {
         auto saves = std::make_shared<EditorSaves>(session);
         return [saves](int k) { saves->Step(k); };
       }},
      {"contributions",
       {{"TORVANE.INI", testing_support::SmallDatabase()},
        {"TORVANEC.INI", testing_support::SmallContributions()},
        {"TORVANEP.INI", contributorPasswords}},
       Stateless(Contribute),
       {"register", "torvane1.htm", "torvanec.htm", "torvanee.htm", "torvanem.htm"},
       {"TORVANEP.INI", "TORVANEC.INI"}},
  };
}

}  // namespace torvane::crash_trials
