#include "weblink/Contributions.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <unordered_map>
#include <vector>

#include "config/IniAccess.h"
#include "config/IniFileStore.h"
#include "config/ProgramFiles.h"
#include "engine/RunFlags.h"
#include "forms/PlatformServices.h"
#include "lists/ConstantLookup.h"
#include "lists/DataLists.h"
#include "text/EscapeHtml.h"
#include "text/ScopeExit.h"
#include "text/Template.h"
#include "text/TextBasics.h"
#include "weblink/AnswerFolder.h"
#include "weblink/ContributionTexts.h"
#include "weblink/PasswordHash.h"
#include "weblink/ReferencePages.h"
#include "weblink/RequestNumber.h"
#include "weblink/RequestSender.h"
#include "weblink/WorkerThread.h"

namespace torvane {

namespace t = contribution_text;

struct Contributions::Contribution {
  std::string answerFile;
  std::string address;  // the client's, "" when unknown
  std::function<void()> answered;
  ContributionRequest request;
  std::vector<ContributionLine> lines;
  std::string report;  // markup: the user's texts in it are escaped
  bool hasReport = false;
  std::string error;  // plain text, escaped when the page is filled
  bool changed = false;
};

// The writes of a storing request, one batch per file.
struct Contributions::StoreBatch {
  std::vector<IniEdit> records;      // password file: the user's records
  std::vector<IniEdit> values;       // contributed file: the category, then the values
  std::vector<IniEdit> undoRecords;  // the records as they were, should the values fail
  std::unordered_map<std::string, bool> hasRecord;  // upper-case name written: record kept
  long long recordChange = 0;                       // records added less records removed
};

// Filled by the password job and read by its completion afterwards, so the two never use it at the
// same time. The defaults describe a wrong password: no match and nothing to store.
struct Contributions::PasswordOutcome {
  bool matches = false;
  bool hashFailed = false;
  std::optional<std::string> entryToStore;  // nullopt: the stored entry stays as it is
};

namespace {

// A value made of just the separator is how this code asks WriteIniValue to remove a key.
const std::string kDelete(1, kListSeparator);

// Runs off the state thread. A new user is registered with his password; a known one must match
// his entry. The entry is hashed afresh only when the password changes or was stored plain.
void CheckAndHash(const std::string& oldPassword, const std::string& newPassword,
                  const std::optional<std::string>& storedEntry, bool& matches,
                  std::optional<std::string>& entryToStore, bool& hashFailed) {
  // Stays true for a user without an entry, which is what registers him with newPassword.
  bool rehash = true;
  if (storedEntry) {
    const PasswordCheck check = CheckPassword(oldPassword, *storedEntry);
    // Leaves matches false and entryToStore empty, so a wrong password cannot alter the stored
    // entry.
    if (!check.matches) return;
    rehash = check.legacy || newPassword != oldPassword;
  }
  matches = true;
  if (!rehash) return;
  entryToStore = HashPassword(newPassword);
  // Reported separately, since an empty entryToStore otherwise means that the stored entry is
  // still good.
  hashFailed = !entryToStore;
}

// The record's date and time in local time: mm-dd-yyyy hh:mm:ss.
std::string RecordTimestamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // Fills the caller's own buffer; plain localtime would use one shared by all threads.
  localtime_r(&seconds, &local);
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900, so the values 2 and 99 print as 03 and 1999.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

bool IsIncomplete(const ContributionRequest& r) {
  // A user text of nine characters is refused even with an "@"; ten pass. newPassword needs no
  // test because it equals the old one when not given.
  return !Contains(r.user, "@") || r.user.size() < 10 || r.oldPassword.empty() ||
         r.fullName.empty();
}

// Whether the kept key list of the contributed categories holds type, in any letter case.
bool IsKnownCategory(const std::string& keyList, const std::string& type) {
  const std::string wanted = UpperCase(type);
  for (const std::string& key : DataLists::KeysOf(keyList)) {
    if (UpperCase(key) == wanted) return true;
  }
  return false;
}

}  // namespace

Contributions::Contributions(const ContributionParts& parts)
    : p_(parts), work_(&immediate_), alive_(std::make_shared<bool>(true)) {
  p_.store.KeepPrivate(p_.files.passwordIniFile);  // e-mail addresses and password hashes
}

// Defined here, where Contribution is a complete type, as its unique_ptr members need. alive_ is
// the last member and so is destroyed first: a completion arriving while worker_ is being shut
// down already finds it expired.
Contributions::~Contributions() = default;

void Contributions::UseWorkerThread(EventLoop& loop) {
  worker_ = std::make_unique<WorkerThread>(loop);
  work_ = worker_.get();
}

void Contributions::UseWork(OffThreadWork& work) {
  work_ = &work;
}

void Contributions::StartContribution(const std::string& raw, const std::string& fields,
                                      const std::string& answerFile,
                                      std::function<void()> answered) {
  auto contribution = std::make_unique<Contribution>();
  contribution->answerFile = answerFile;
  contribution->answered = std::move(answered);
  contribution->request = ContributionRequest::Read(raw, fields);
  contribution->lines = LinesOf(contribution->request.modify);
  if (senders_ != nullptr) {
    ScopedIniFile main(p_.ini, p_.files.mainIniFile);
    contribution->address =
        ClientAddress(senders_->SenderOf(RequestNumberOf(raw).value_or(0)),
                      TrustedProxies::Parse(p_.ini.ReadIniValue("Options", "", "Trusted Proxies")));
  }
  if (waiting_.size() >= limits_.waiting) {
    // Answered at once, before the queue: a flood of guesses holds no worker and no memory.
    contribution->error = t::kTooManyWaiting;
    try {
      WriteAnswer(*contribution);
    } catch (...) {
    }
    if (contribution->answered) contribution->answered();
    return;
  }
  waiting_.push_back(std::move(contribution));
  if (!startingWaiting_) StartWaiting();
}

void Contributions::StartWaiting() {
  startingWaiting_ = true;
  const ScopeExit starting([this] { startingWaiting_ = false; });
  while (!inFlight_ && !waiting_.empty()) {
    std::unique_ptr<Contribution> next = std::move(waiting_.front());
    waiting_.pop_front();
    Begin(std::move(next));
  }
}

// The checks that need no password, then the password work off the state thread.
void Contributions::Begin(std::unique_ptr<Contribution> contribution) {
  inFlight_ = std::move(contribution);
  Contribution& c = *inFlight_;
  const ContributionRequest& r = c.request;
  std::optional<std::string> storedEntry;
  try {
    if (listsChanging_) listsChanging_();
    p_.lists.SetList("Contributed", r.type);
    c.error = RefusalBeforePassword(c);
    bool byAddress = false;
    const int wait = c.error.empty()
                         ? backoff_.SecondsToWait(r.user, c.address, p_.platform.Now(), byAddress)
                         : 0;
    if (wait > 0) c.error = t::TryAgainIn(r.user, byAddress, wait);  // no hash spent on it
    if (c.error.empty()) storedEntry = StoredPasswordEntry(r.user);
  } catch (...) {
    c.error = t::kNotProcessed;  // never taken for a new user's registration
  }
  if (!c.error.empty()) return Finish();
  auto outcome = std::make_shared<PasswordOutcome>();
  std::weak_ptr<bool> alive = alive_;
  work_->Run(
      [outcome, oldPassword = r.oldPassword, newPassword = r.newPassword,
       storedEntry = std::move(storedEntry)]() mutable {
        CheckAndHash(oldPassword, newPassword, storedEntry, outcome->matches, outcome->entryToStore,
                     outcome->hashFailed);
        WipeSecret(oldPassword);
        WipeSecret(newPassword);
        if (storedEntry) WipeSecret(*storedEntry);  // a legacy entry is a password
      },
      [this, alive, outcome] {
        if (alive.lock()) AfterPassword(*outcome);
      });
}

std::string Contributions::RefusalBeforePassword(const Contribution& c) const {
  const ContributionRequest& r = c.request;
  if (r.go.empty()) return std::string(t::kTransmission);
  if (IsIncomplete(r)) return std::string(t::kIncomplete);
  if (c.lines.size() > limits_.linesPerRequest) return t::TooManyLines(limits_.linesPerRequest);
  return UnstorableInput(r, c.lines);
}

// The checks and changes on the state thread against the files as they are; the changes are
// written off it, records before their values, so that a kill between the two files leaves no
// value without its record.
void Contributions::AfterPassword(const PasswordOutcome& outcome) {
  if (!inFlight_) return;
  const IniOperation operation(p_.store);  // the rest of the request, back on the state thread
  Contribution& c = *inFlight_;
  p_.store.BeginDeferred({p_.files.passwordIniFile, p_.files.contributedIniFile});
  if (outcome.matches) {
    backoff_.Succeeded(c.request.user, c.address);
  } else {
    backoff_.Failed(c.request.user, c.address, p_.platform.Now());
  }
  try {
    if (!outcome.matches) {
      c.error = t::InvalidPassword(c.request.user);
    } else if (outcome.hashFailed) {
      c.error = t::kPasswordNotStored;
    } else if (const auto stored = outcome.entryToStore
                                       ? StorePasswordEntry(c.request.user, *outcome.entryToStore)
                                       : IniAccess::BatchOutcome::Written;
               stored != IniAccess::BatchOutcome::Written) {
      c.error = stored == IniAccess::BatchOutcome::TooLarge ? t::kPasswordFileFull
                                                            : t::kPasswordFileNotWritten;
    } else {
      Act(c);
    }
  } catch (...) {
    // Failures end the processing; the answer still goes out, and what was done is written.
  }
  std::shared_ptr<IniFileStore::DeferredWrites> writes;
  try {
    writes = p_.store.TakeDeferred();
  } catch (...) {
    c.error = t::kNotProcessed;
  }
  if (writes == nullptr || writes->Empty()) return Finish();
  std::weak_ptr<bool> alive = alive_;
  work_->Run([writes] { writes->Write(); },
             [this, alive, writes] {
               if (alive.lock()) AfterWriting(*writes);
             });
}

void Contributions::AfterWriting(IniFileStore::DeferredWrites& writes) {
  if (!inFlight_) return;
  const IniOperation operation(p_.store);
  Contribution& c = *inFlight_;
  try {
    p_.ini.InstallDeferredWrites(writes);
    if (writes.FailedFile()) ReportUnwritten(c, writes);
  } catch (...) {
  }
  Finish();
}

// The contributed file is written last, so after any failure it is as it was: nothing to rebuild.
void Contributions::ReportUnwritten(Contribution& c, const IniFileStore::DeferredWrites& writes) {
  // Drops what Act reported, since those changes did not last. Clearing changed also spares Finish
  // the rebuild.
  c.report.clear();
  c.hasReport = false;
  c.changed = false;
  if (*writes.FailedFile() == p_.files.passwordIniFile) {
    c.error = t::kPasswordFileNotWritten;  // the first one: nothing was written
  } else {
    c.error = writes.LeftPartly() ? t::kValuesNotWritten : t::kContributedFileNotWritten;
  }
}

// As stored: the value syntax (" (" and "|") must not change a plain legacy password.
std::optional<std::string> Contributions::StoredPasswordEntry(const std::string& user) {
  const auto entry = p_.store.Load(p_.files.passwordIniFile).Value("Permissions", user);
  // No value stays distinct from an empty one, because CheckAndHash takes nullopt for a new user.
  return entry ? std::optional<std::string>(*entry) : std::nullopt;
}

// A new user's entry is refused when the password file has reached its bound.
IniAccess::BatchOutcome Contributions::StorePasswordEntry(const std::string& user,
                                                          const std::string& entry) {
  ScopedIniFile passwords(p_.ini, p_.files.passwordIniFile);
  return p_.ini.WriteIniValues({{"Permissions", user, entry}}, limits_.passwordBytes);
}

void Contributions::Act(Contribution& c) {
  switch (c.request.Action()) {
    case ContributionAction::List:
      return List(c);
    case ContributionAction::ChangePassword:
      // Only picks the message, as the entry was handled before Act. A new user whose two
      // passwords are equal is registered and still reads that the password was not changed.
      c.report = c.request.newPassword != c.request.oldPassword ? t::kPasswordChanged
                                                                : t::kPasswordNotChanged;
      c.hasReport = true;
      return;
    case ContributionAction::Store:
      return Store(c);
  }
}

void Contributions::List(Contribution& c) {
  const std::string& user = c.request.user;
  ScopedIniFile passwords(p_.ini, p_.files.passwordIniFile);
  // The tags are added after escaping, so they stay markup while the user's text does not.
  c.report = EscapeMarkup(t::ListingHead(user)) + "<p><pre>";
  int records = 0;
  for (const std::string& key : DataLists::KeysOf(p_.ini.ReadIniSection(user) + kListSeparator)) {
    c.report += EscapeMarkup(key + "=" + p_.ini.ReadIniValue(user, "", key));
    c.report += kCrLf;
    ++records;
  }
  c.report += "</pre>";
  c.hasReport = true;
  if (records == 0) c.error = t::kNoContributions;
}

// The lines are checked one after the other against the files as they were before the request
// and written as one batch per file: records first, so a stored value always has one.
void Contributions::Store(Contribution& c) {
  const ContributionRequest& r = c.request;
  if (r.type.empty()) {
    c.error = t::kTypeMissing;
    return;
  }
  const bool isNew = !IsKnownCategory(p_.lists.ContributedKeys(), r.type);
  std::string owner;
  std::string current;
  {
    ScopedIniFile contributed(p_.ini, p_.files.contributedIniFile);
    current = p_.ini.ReadIniValue("Contributed", "", r.type, &owner);
  }
  if (!isNew && (r.claimedPrefix != current || (r.newPrefix != current && r.user != owner))) {
    c.error = t::PrefixMustBe(r.type, current);
    return;
  }
  StoreBatch batch;
  if (isNew || r.newPrefix != current) {
    batch.values.push_back({"Contributed", r.type, r.newPrefix + "|" + r.user});
  }
  std::string report = EscapeMarkup(t::StoringHead(r.type, r.newPrefix)) + std::string(kCrLf);
  for (const ContributionLine& line : c.lines) {
    if (!line.assigns) {
      report += EscapeMarkup(t::IgnoringLine(line.text)) + std::string(kCrLf);
    } else if (!AddLine(c, line, batch)) {
      break;  // the lines before it are stored
    }
    if (line.assigns) report += EscapeMarkup(line.name + "=" + line.value) + std::string(kCrLf);
  }
  if (!WriteBatch(c, batch)) return;
  c.report = std::move(report);
  c.hasReport = true;
  c.changed = c.changed || !batch.values.empty();
}

bool Contributions::AddLine(Contribution& c, const ContributionLine& line, StoreBatch& batch) {
  const ContributionRequest& r = c.request;
  if (const std::string reserved = ReservedPrefixedName(c, line.name); !reserved.empty()) {
    c.error = t::ReservedDefinition(reserved);
    return false;
  }
  const std::string section = "Contributed-" + r.type;
  const std::string recordKey = r.type + ":" + line.name;
  const std::string name = UpperCase(line.name);
  // A name this request has written already is the user's own, whatever the files said before.
  const auto written = batch.hasRecord.find(name);
  const bool own = written != batch.hasRecord.end();
  if (!own && HasKey(p_.files.contributedIniFile, section, line.name) &&
      !HasKey(p_.files.passwordIniFile, r.user, recordKey)) {
    c.error = t::PermissionDenied(r.type, line.name);
    return false;
  }
  bool hadRecord = own && written->second;
  if (!own) {
    const auto previous = p_.store.Load(p_.files.passwordIniFile).Value(r.user, recordKey);
    hadRecord = previous.has_value();
    batch.undoRecords.push_back(
        {r.user, recordKey, previous ? std::optional<std::string>(*previous) : std::nullopt});
  }
  const bool deleting = line.value.empty();
  batch.recordChange += (deleting ? 0 : 1) - (hadRecord ? 1 : 0);
  batch.hasRecord[name] = !deleting;
  batch.records.push_back(
      {r.user, recordKey, deleting ? std::nullopt : std::optional(RecordValue(c, line.value))});
  batch.values.push_back({section, line.name, deleting ? std::nullopt : std::optional(line.value)});
  return true;
}

// Nothing is written when a bound would be passed: the user's values, or a file's size.
bool Contributions::WriteBatch(Contribution& c, const StoreBatch& batch) {
  const auto records =
      static_cast<long long>(p_.store.Load(p_.files.passwordIniFile).KeyCount(c.request.user));
  if (batch.recordChange > 0 &&
      records + batch.recordChange > static_cast<long long>(limits_.valuesPerUser)) {
    c.error = t::TooManyValues(limits_.valuesPerUser);
    return false;
  }
  using Outcome = IniAccess::BatchOutcome;
  Outcome outcome;
  {
    ScopedIniFile passwords(p_.ini, p_.files.passwordIniFile);
    outcome = p_.ini.WriteIniValues(batch.records, limits_.passwordBytes);
  }
  if (outcome == Outcome::Written) {
    ScopedIniFile contributed(p_.ini, p_.files.contributedIniFile);
    outcome = p_.ini.WriteIniValues(batch.values, limits_.contributedBytes);
    if (outcome == Outcome::Written) return true;
    ScopedIniFile passwords(p_.ini, p_.files.passwordIniFile);
    (void)p_.ini.WriteIniValues(batch.undoRecords);  // as they were: nothing new to write
  }
  c.error = outcome == Outcome::TooLarge ? t::kFileFull : t::kValuesNotStored;
  return false;
}

// The prefixed name when it is a constant or an example, "" otherwise. Names are compared the
// way a calculation looks them up (in upper case); a prefix change is checked under both.
std::string Contributions::ReservedPrefixedName(const Contribution& c, const std::string& name) {
  const ContributionRequest& r = c.request;
  std::vector<std::string> prefixed = {r.claimedPrefix + name};
  // With claimed "a_", new "b_" and name "x", both "a_x" and "b_x" are checked; equal prefixes
  // need one check.
  if (r.newPrefix != r.claimedPrefix) prefixed.push_back(r.newPrefix + name);
  ScopedIniFile main(p_.ini, p_.files.mainIniFile);
  for (const std::string& candidate : prefixed) {
    if (IsConstantOrExample(candidate)) return candidate;
  }
  return "";
}

bool Contributions::IsConstantOrExample(const std::string& prefixedName) {
  for (const auto& [category, keys] : {std::pair{"Constants", &p_.lists.ConstantsKeys()},
                                       std::pair{"Examples", &p_.lists.ExamplesKeys()}}) {
    // Both strings are made afresh for each category, so whatever the first lookup leaves in them
    // cannot affect the second.
    std::string subcategory;
    std::string name = UpperCase(prefixedName);
    if (!p_.constants.FindConstant(category, *keys, subcategory, name).empty()) return true;
  }
  return false;
}

bool Contributions::HasKey(const std::string& file, const std::string& section,
                           const std::string& key) {
  // A key with an empty value counts as present.
  return p_.store.Load(file).Value(section, key).has_value();
}

std::string Contributions::RecordValue(const Contribution& c, const std::string& value) {
  // Value "5" from Ann B becomes "5'Ann B" followed by a blank and the timestamp.
  return value + "'" + c.request.fullName + " " + RecordTimestamp(p_.platform.Now());
}

// Needs a contribution in flight. Taking it out of inFlight_ first marks the service as free
// before any callback runs.
void Contributions::Finish() {
  std::unique_ptr<Contribution> c = std::move(inFlight_);
  WipeSecret(c->request.oldPassword);
  WipeSecret(c->request.newPassword);
  try {
    WriteAnswer(*c);
  } catch (...) {
  }
  p_.ini.SetCurrentIniFile(p_.files.mainIniFile);
  // Comes after the answer page is written, so a failing rebuild cannot cost the user his answer.
  if (c->changed) {
    try {
      RebuildListsAndPages();
    } catch (...) {
    }
  }
  // Moved out so that the contribution can be freed first; the callback may then start a new one
  // at once.
  std::function<void()> answered = std::move(c->answered);
  c.reset();
  if (answered) answered();
  // Inside StartWaiting the running loop continues by itself; after off-thread work no loop is
  // running, so one is started here.
  if (!startingWaiting_) StartWaiting();
}

void Contributions::WriteAnswer(const Contribution& c) {
  std::string fields;
  if (c.hasReport) fields += kListSeparator + std::string("mess=") + c.report + kListSeparator;
  fields += kListSeparator + std::string("err=") +
            (c.error.empty() ? std::string(t::kSuccess) : EscapeMarkup(c.error)) + kListSeparator;
  const std::string page = FillTemplateFile(p_.files.programDirectory + "/torvanep.ht_", fields);
  (void)WriteAnswerPage(c.answerFile, page + std::string(kCrLf));  // none: the client sees it
}

void Contributions::RebuildListsAndPages() {
  const bool quiet = p_.flags.QuietMode;
  p_.flags.QuietMode = true;
  if (fillLists_) {
    fillLists_();
  } else {
    p_.lists.FillLists();
  }
  p_.pages.RewritePages();
  p_.flags.QuietMode = quiet;
}

}  // namespace torvane
