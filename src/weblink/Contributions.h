#pragma once
// Contributions of registered users (a request with a MODIFY field): checks the user and his
// password, enforces who may change which category and value, writes the values into the
// contributed file and a record of each into the user's section of the password file, and
// answers with a page from torvanep.ht_. A user can also list his contributions or only change
// his password.
//
// Checking and hashing a password costs tens of milliseconds and writing the files durably
// (fsync) as long, so both run off the state thread (OffThreadWork); everything that reads or
// changes the state runs on the state thread. The changes of a contribution are made there
// against the files as they are and written as one replacement of each file (the password file,
// then the contributed file); until they are written, every reader sees the files as they were
// before the contribution, afterwards all of it (IniFileStore's deferred writes). A write that
// fails is undone and reported in the answer. Contributions are handled one at a time in arrival
// order; the others wait. answered is called on the state thread once the answer page is
// written, possibly before StartContribution returns (a request refused before its password is
// checked).

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/IniAccess.h"
#include "config/IniFileStore.h"
#include "weblink/ContributionRequest.h"
#include "weblink/ContributionService.h"
#include "weblink/OffThreadWork.h"
#include "weblink/PasswordBackoff.h"

namespace torvane {

class ConstantLookup;
class DataLists;
class EventLoop;
class PlatformServices;
class ReferencePages;
struct ProgramFiles;
struct RunFlags;

struct ContributionParts {
  IniAccess& ini;
  IniFileStore& store;  // the password entry is read as stored, without the value syntax
  const ProgramFiles& files;
  DataLists& lists;
  ConstantLookup& constants;
  PlatformServices& platform;
  RunFlags& flags;
  ReferencePages& pages;
};

// What one request, one user and one file may hold. Every contribution rewrites both files whole
// and rebuilds the contributed page on the link's thread (about 0.1 s for a contributed file of
// 1 MiB, some 100,000 values, whose page is 6 MB), so no contributor may grow them without end.
struct ContributionLimits {
  std::size_t linesPerRequest = 500;  // a form's text area; 64 KiB bodies hold some 4,000
  std::size_t valuesPerUser = 1000;   // a listing of them still fits the section read's buffer
  std::size_t contributedBytes = 1024 * 1024;
  std::size_t passwordBytes = 4 * 1024 * 1024;  // some 30,000 users, or fewer with many records
  std::size_t waiting = 64;  // requests waiting for their password check, about 4 s of hashing
};

class Contributions final : public ContributionService {
 public:
  explicit Contributions(const ContributionParts& parts);
  ~Contributions() override;
  Contributions(const Contributions&) = delete;
  Contributions& operator=(const Contributions&) = delete;

  void StartContribution(const std::string& raw, const std::string& fields,
                         const std::string& answerFile, std::function<void()> answered) override;

  // The rebuild of the menus and lists after a change (the main window's controller); without
  // one only the data lists are rebuilt.
  void SetFillLists(std::function<void()> fillLists) { fillLists_ = std::move(fillLists); }
  // Told when a contribution begins to change the lists (the window hides its list of them).
  void SetListsChanging(std::function<void()> changing) { listsChanging_ = std::move(changing); }
  // Password work and the writing of the files on a thread of their own, finished through loop
  // (which must outlive this).
  void UseWorkerThread(EventLoop& loop);
  // The same work through work (a test's executor); it must outlive this.
  void UseWork(OffThreadWork& work);

  void SetLimits(const ContributionLimits& limits) { limits_ = limits; }
  void SetRequestSenders(RequestSenders* senders) override { senders_ = senders; }

  bool InFlight() const { return inFlight_ != nullptr; }
  std::size_t Waiting() const { return waiting_.size(); }

 private:
  struct Contribution;
  struct PasswordOutcome;
  struct StoreBatch;

  void StartWaiting();
  void Begin(std::unique_ptr<Contribution> contribution);
  std::string RefusalBeforePassword(const Contribution& c) const;
  void AfterPassword(const PasswordOutcome& outcome);
  void AfterWriting(IniFileStore::DeferredWrites& writes);
  void ReportUnwritten(Contribution& c, const IniFileStore::DeferredWrites& writes);
  std::optional<std::string> StoredPasswordEntry(const std::string& user);
  IniAccess::BatchOutcome StorePasswordEntry(const std::string& user, const std::string& entry);
  void Act(Contribution& c);
  void List(Contribution& c);
  void Store(Contribution& c);
  [[nodiscard]] bool AddLine(Contribution& c, const ContributionLine& line, StoreBatch& batch);
  [[nodiscard]] bool WriteBatch(Contribution& c, const StoreBatch& batch);
  std::string ReservedPrefixedName(const Contribution& c, const std::string& name);
  bool IsConstantOrExample(const std::string& prefixedName);
  bool HasKey(const std::string& file, const std::string& section, const std::string& key);
  std::string RecordValue(const Contribution& c, const std::string& value);
  void Finish();
  void WriteAnswer(const Contribution& c);
  void RebuildListsAndPages();

  ContributionParts p_;
  ContributionLimits limits_;
  RequestSenders* senders_ = nullptr;
  PasswordBackoff backoff_;
  std::function<void()> fillLists_;
  std::function<void()> listsChanging_;
  ImmediateWork immediate_;
  std::unique_ptr<OffThreadWork> worker_;
  OffThreadWork* work_;
  std::deque<std::unique_ptr<Contribution>> waiting_;
  std::unique_ptr<Contribution> inFlight_;
  bool startingWaiting_ = false;
  std::shared_ptr<bool> alive_;  // a completion that arrives after destruction does nothing
};

}  // namespace torvane
