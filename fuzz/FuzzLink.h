#pragma once
// What the request link's fuzz targets share: a request link over a FuzzSession, whose password
// file holds a few users with cheap hashes, the answer pages' templates, and the checks that
// every answer page passes: no markup in it but the program's own, the files a request must not
// touch untouched, nothing left behind.
//
// The users' entries are Argon2id hashes with the smallest limits, so that checking a password
// costs microseconds; the program's own limits (tens of milliseconds) apply only to a hash made
// afresh (a new user, a changed password, a plain password re-stored), and the targets leave the
// requests that would make one out (WouldHashAfresh).

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSession.h"
#include "FuzzSupport.h"
#include "forms/EventLoop.h"
#include "text/QueryString.h"
#include "text/TextBasics.h"
#include "weblink/ContributionRequest.h"
#include "weblink/LinkEvents.h"
#include "weblink/PasswordHash.h"
#include "weblink/RequestLink.h"
#include "weblink/RequestNumber.h"

namespace torvane::fuzzing {

struct LinkUser {
  const char* user;
  const char* password;
  bool plain;  // an entry of an older file: the password itself
};

inline constexpr LinkUser kLinkUsers[] = {
    {"owner@example.org", "owner-pass", false},
    {"ann@example.org", "secret-ann", false},
    {"old@example.org", "plain-old", true},
};

// Records of the contributed values of kContributions that the owner made.
inline constexpr const char* kOwnerRecords =
    "[owner@example.org]\n"
    "Metals:1=77'Owner One 01-02-2024 10:00:00\n"
    "Misc:MASS=42'Owner One 01-02-2024 10:00:00\n";

inline constexpr const char* kCalculationTemplate =
    "scalc=%%scalc%%\r\nerr=%%err%%\r\nx=%%x%%\r\ne=%%e%%\r\nnsig=%%nsig%%\r\nnmem=%%nmem%%\r\n"
    "smem=%%smem%%";
inline constexpr const char* kContributionTemplate = "mess=%%mess%%\r\nerr=%%err%%";

inline std::string CheapHash(const std::string& password) {
  Require(sodium_init() >= 0, "libsodium starts");
  std::array<char, crypto_pwhash_STRBYTES> entry{};
  Require(crypto_pwhash_str_alg(
              entry.data(), password.data(), password.size(), crypto_pwhash_argon2id_OPSLIMIT_MIN,
              crypto_pwhash_argon2id_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) == 0,
          "a cheap hash");
  return entry.data();
}

// A loop that never turns: the targets tick the link's timer themselves.
class StillLoop final : public EventLoop {
 public:
  class Timer final : public LoopTimer {
   public:
    void SetInterval(int milliseconds) override { interval_ = milliseconds; }
    int Interval() const override { return interval_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }

   private:
    int interval_ = 0;
    bool enabled_ = false;
  };
  void Post(std::function<void()>) override {}
  std::unique_ptr<LoopTimer> CreateTimer(std::function<void()>) override {
    return std::make_unique<Timer>();
  }
  int Run() override { return 0; }
  void Quit(int) override {}
};

// A file's identity: any write (the program's are renames) changes it.
struct FileIdentity {
  bool exists = false;
  ino_t inode = 0;
  off_t size = 0;
  timespec changed = {};
  bool operator==(const FileIdentity& other) const {
    return exists == other.exists && inode == other.inode && size == other.size &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

inline FileIdentity IdentityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, info.st_ino, info.st_size, info.st_ctim};
}

inline std::set<std::string> EntriesOf(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

inline bool HasField(const std::string& fields, std::string_view name) {
  return Contains(fields, std::string(1, kListSeparator) + std::string(name) + "=");
}

// Whether the page holds markup other than the program's: "<br>" and the memories' input
// elements (a value attribute that holds no quote and no angle bracket), plus extra.
inline bool OnlyProgramMarkup(std::string_view page,
                              std::initializer_list<std::string_view> extra) {
  auto startsWith = [&](std::size_t at, std::string_view text) {
    return page.substr(at, text.size()) == text;
  };
  auto digits = [&](std::size_t& at) {
    const std::size_t from = at;
    while (at < page.size() && page[at] >= '0' && page[at] <= '9')
      ++at;
    return at > from;
  };
  std::size_t at = 0;
  while ((at = page.find_first_of("<>", at)) != std::string_view::npos) {
    if (page[at] == '>') return false;
    if (startsWith(at, "<br>")) {
      at += 4;
      continue;
    }
    const auto known = std::find_if(extra.begin(), extra.end(),
                                    [&](std::string_view tag) { return startsWith(at, tag); });
    if (known != extra.end()) {
      at += known->size();
      continue;
    }
    constexpr std::string_view kInput = "<input type=\"text\" name=\"";
    if (!startsWith(at, kInput)) return false;
    at += kInput.size();
    if (at >= page.size() || (page[at] != 'M' && page[at] != 'N')) return false;
    ++at;
    constexpr std::string_view kValue = "\" value=\"";
    if (!digits(at) || !startsWith(at, kValue)) return false;
    at += kValue.size();
    const std::size_t end = page.find('"', at);
    if (end == std::string_view::npos) return false;
    if (page.substr(at, end - at).find_first_of("<>") != std::string_view::npos) return false;
    at = end;
    constexpr std::string_view kSize = "\" size=";
    if (!startsWith(at, kSize)) return false;
    at += kSize.size();
    if (!digits(at) || !startsWith(at, ">")) return false;
    ++at;
  }
  return true;
}

// A request link over the session, its files as described above.
class FuzzLink : private LinkEvents {
 public:
  explicit FuzzLink(FuzzSession& fuzzSession) : fuzzSession_(fuzzSession) {
    Session& s = fuzzSession_.session();
    directory_ = s.files.programDirectory;
    std::string passwords = "[Permissions]\n";
    for (const LinkUser& user : kLinkUsers) {
      passwords += std::string(user.user) + "=" +
                   (user.plain ? std::string(user.password) : CheapHash(user.password)) + "\n";
    }
    passwords += kOwnerRecords;
    WriteWholeFile(s.files.passwordIniFile, passwords);
    WriteWholeFile(directory_ + "/torvane.ht_", kCalculationTemplate);
    WriteWholeFile(directory_ + "/torvanep.ht_", kContributionTemplate);
    contributedAtStart_ = ReadWholeFile(s.files.contributedIniFile);
    passwordsAtStart_ = ReadWholeFile(s.files.passwordIniFile);
    link_ = std::make_unique<RequestLink>(
        RequestLinkParts{fuzzSession_.window(), s.platform, s.io, s.flags, s.statement, s.digits,
                         s.memories, s.driver, loop_, s.store},
        LinkSettings::Read(s.ini, s.files));
    std::filesystem::create_directories(link_->Settings().answerDirectory);
    link_->SetContributionService(&s.contributions);
    link_->SetEvents(this);
  }

  RequestLink& link() { return *link_; }
  Session& session() { return fuzzSession_.session(); }
  const std::string& Directory() const { return directory_; }
  void SetEvents(LinkEvents* events) { link_->SetEvents(events != nullptr ? events : this); }

  // Whether the request calculates an equation: settling its search costs thousands of
  // evaluations, which the equation target covers; here it would set the pace.
  static bool SolvesAnEquation(const std::string& raw) {
    const std::string fields = DecodeQueryString(raw);
    return !HasField(fields, "MODIFY") && Contains(GetQueryValue(fields, "CALC"), "=");
  }

  // Whether the request would make a hash with the program's limits (see above): the exact
  // decision of the contribution's password step, on the entry as stored.
  bool WouldHashAfresh(const std::string& raw) {
    const std::string fields = DecodeQueryString(raw);
    if (!HasField(fields, "MODIFY")) return false;
    const ContributionRequest r = ContributionRequest::Read(raw, fields);
    const bool incomplete =
        !Contains(r.user, "@") || r.user.size() < 10 || r.oldPassword.empty() || r.fullName.empty();
    if (r.go.empty() || incomplete || !UnstorableInput(r, LinesOf(r.modify)).empty()) return false;
    const auto stored =
        session().store.Load(session().files.passwordIniFile).Value("Permissions", r.user);
    if (!stored) return true;
    const PasswordCheck check = CheckPassword(r.oldPassword, std::string(*stored));
    return check.matches && (check.legacy || r.newPassword != r.oldPassword);
  }

  // Queues the command and answers it as the link's timer tick would, checking every promise of the
  // link.
  void Execute(const std::string& raw) {
    Session& s = session();
    const FileIdentity main = IdentityOf(s.files.mainIniFile);
    const FileIdentity contributed = IdentityOf(s.files.contributedIniFile);
    const FileIdentity passwords = IdentityOf(s.files.passwordIniFile);
    const std::optional<int> number = RequestNumberOf(raw);
    Require(link_->Execute(raw) == number.has_value(), "refused only beyond the items");
    const auto& queue = link_->Queue();
    if (!number || *number <= 0) {
      Require(queue.empty(), "only a positive number queues");
      Require(IdentityOf(s.files.contributedIniFile) == contributed, "nothing written");
      return;
    }
    const int n = *number;
    Require(queue.size() == 1, "the command is queued");
    link_->AnswerOldestRequest();
    Require(queue.empty(), "the tick answers it");

    const std::string fields = DecodeQueryString(raw);
    const bool modify = HasField(fields, "MODIFY");
    const bool calc = !modify && HasField(fields, "CALC");
    const std::string answerFile = link_->AnswerFileOf(n);
    const std::string reply = link_->Item(n).value_or("");
    Require(reply.rfind(answerFile + ",", 0) == 0, "the reply names the answer file");
    const std::string id =
        reply.substr(answerFile.size() + 1, reply.rfind(',') - answerFile.size() - 1);
    Require(!id.empty() && std::isfinite(std::strtod(id.c_str(), nullptr)),
            "the reply's ID is a number");
    const std::string page = ReadWholeFile(answerFile);
    Require(std::filesystem::exists(answerFile) == (modify || calc),
            "an answer page exactly for CALC and MODIFY");
    if (calc) {
      Require(OnlyProgramMarkup(page, {}), "a calculation's page holds only the program's markup");
      Require(s.memories.MemoryCount() <= kMaxMemories, "at most MaxMemories memories");
      for (int i = 1; i <= s.memories.MemoryCount(); ++i) {
        Require(std::isfinite(s.memories.Value(i)), "a memory holds a number");
      }
    }
    if (modify) {
      Require(OnlyProgramMarkup(page, {"<p><pre>", "</pre>"}),
              "a contribution's page holds only the program's markup");
    }
    Require(IdentityOf(s.files.mainIniFile) == main, "no request writes the main file");
    if (!modify) {
      Require(IdentityOf(s.files.contributedIniFile) == contributed &&
                  IdentityOf(s.files.passwordIniFile) == passwords,
              "only a contribution writes the contributed and password files");
    }
    std::filesystem::remove(answerFile);
    Require(EntriesOf(link_->Settings().answerDirectory).empty(), "no other answer, no temporary");
    for (const std::string& entry : EntriesOf(directory_)) {
      Require(kKnownEntries.count(entry) != 0, "no temporary file left in the program folder");
    }
    if (modify) RestoreFiles(contributed, passwords);
    // What the request left (its memories) goes now: libFuzzer then sees as many
    // frees as allocations in a run and looks for leaks only when there is one.
    fuzzSession_.Reset({});
  }

 private:
  inline static const std::set<std::string> kKnownEntries = {
      "TORVANE.INI", "TORVANEC.INI", "TORVANEP.INI", "torvane.ht_",  "torvanep.ht_",
      "register",    "torvane1.htm", "torvanec.htm", "torvanee.htm", "torvanem.htm",
      "TORVANE.IN_", "web",          "secret.txt"};

  // Each input starts from the same files (and the lists read from them).
  void RestoreFiles(const FileIdentity& contributed, const FileIdentity& passwords) {
    Session& s = session();
    if (IdentityOf(s.files.contributedIniFile) == contributed &&
        IdentityOf(s.files.passwordIniFile) == passwords) {
      return;
    }
    WriteWholeFile(s.files.contributedIniFile, contributedAtStart_);
    WriteWholeFile(s.files.passwordIniFile, passwordsAtStart_);
    s.controller.FillLists();
  }

  void LinkItemChanged(int, std::string_view) override {}
  void ReplyPublished(int, std::string_view) override {}
  void RequestDropped(int) override {}
  void QueueLengthChanged(int) override {}

  FuzzSession& fuzzSession_;
  StillLoop loop_;
  std::string directory_;
  std::string contributedAtStart_;
  std::string passwordsAtStart_;
  std::unique_ptr<RequestLink> link_;
};

}  // namespace torvane::fuzzing
