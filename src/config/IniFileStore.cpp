#include "config/IniFileStore.h"

#include "config/FolderLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "text/WholeFile.h"

namespace torvane {
namespace {

constexpr mode_t kNewFileMode = 0644;
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == path.npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link stays a link: the file it points to is the one replaced.
std::string ResolvedTarget(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

// Makes the rename itself durable; the new file is in place already, so failure here is no error.
void SyncFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The temporary files of a rewrite are named after their file and the writing process:
// TARGET.tmp-PID-XXXXXX, so that a start can tell a dead writer's leftovers from a live one's.
constexpr std::string_view kTemporaryMark = ".tmp-";
// A leftover older than this is stale whatever process made it (its number may have been
// reused, or it was made in another process namespace); a rewrite takes milliseconds.
constexpr time_t kStaleSeconds = 10;

std::string TemporaryPattern(const std::string& target) {
  return target + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-XXXXXX";
}

// The process number in a temporary's name after its mark ("123-AbCdEf"), 0 when there is none
// (names of an older form).
pid_t WriterOf(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 9 || rest.size() != dash + 7) return 0;
  pid_t pid = 0;
  for (const char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool ProcessIsGone(pid_t pid) {
  return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A leftover temporary of the file called base in folder: a name base.tmp-... that a dead
// process made, or that nobody has touched for a while.
bool IsStaleTemporary(int folder, std::string_view entry, std::string_view base, time_t now) {
  if (entry.size() <= base.size() + kTemporaryMark.size() || !entry.starts_with(base) ||
      entry.substr(base.size(), kTemporaryMark.size()) != kTemporaryMark) {
    return false;
  }
  struct stat info;
  const std::string name(entry);
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  return ProcessIsGone(WriterOf(entry.substr(base.size() + kTemporaryMark.size()))) ||
         now - info.st_mtim.tv_sec > kStaleSeconds;
}

// Writes the complete new file beside target and renames it over target; fills in the written
// file's stat data.
[[nodiscard]] bool ReplaceFile(const std::string& target, std::string_view content, mode_t mode,
                               struct stat& written) {
  std::string name = TemporaryPattern(target);
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0 && WriteWhole(fd, content) && ::fsync(fd) == 0 &&
            ::fstat(fd, &written) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(name.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(name.c_str());
  return ok;
}

// The file as it is now, for a writer holding the folder's lock: false when it exists but cannot
// be read; a missing file reads as empty, with existed false.
bool ReadCurrent(const std::string& path, std::string& content, bool& existed) {
  errno = 0;
  std::optional<std::string> read = ReadWholeFile(path);
  if (read) {
    content = std::move(*read);
    existed = true;
    return true;
  }
  if (errno != ENOENT) return false;
  content.clear();
  existed = false;
  return true;
}

// The writers' locks of the folders of targets, each taken once, in one order for every writer.
std::vector<FolderLock> LockFolders(std::vector<std::string> targets) {
  std::vector<std::string> folders;
  for (const std::string& target : targets)
    folders.push_back(FolderOf(target));
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  std::vector<FolderLock> locks;
  locks.reserve(folders.size());
  for (const std::string& folder : folders)
    locks.emplace_back(folder);
  return locks;
}

// A file changed less than this before it was read may change again without new timestamps:
// the coarsest ones in use (FAT) step by two seconds, and Linux takes them from a clock that
// lags by up to a scheduler tick.
constexpr std::int64_t kTimestampStepNs = 2'000'000'000;

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

timespec IniFileStore::SystemTime() {
  timespec now = {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

IniFileStore::Entry IniFileStore::EmptyEntry(bool trusted) {
  return {{},     trusted, false, 0, std::make_shared<const IniDocument>(IniDocument::Parse("")),
          nullptr};
}

std::shared_ptr<const IniDocument> IniFileStore::Parsed(const std::string& path,
                                                        std::string_view content) {
  if (shared_ != nullptr) return shared_->Obtain(path, content);
  return std::make_shared<const IniDocument>(IniDocument::Parse(content));
}

std::shared_ptr<const IniDocument> IniFileStore::Written(const std::string& path,
                                                         IniDocument document) {
  auto written = std::make_shared<const IniDocument>(std::move(document));
  if (shared_ != nullptr) shared_->Offer(path, written);
  return written;
}

// True when every change from now on must give the file new timestamps. The status-change time
// counts, as a program can set the modification time back but not that one.
bool IniFileStore::Settled(const Identity& identity) const {
  const std::int64_t changed =
      std::max(Nanoseconds(identity.modified), Nanoseconds(identity.statusChanged));
  return changed + kTimestampStepNs < Nanoseconds(clock_());
}

void IniFileStore::BeginOperation() {
  if (operationDepth_++ == 0) ++operation_;
}

void IniFileStore::EndOperation() {
  if (operationDepth_ > 0) --operationDepth_;
}

void IniFileStore::RemoveStaleTemporaries(const std::vector<std::string>& paths) {
  // The files written are the targets of symbolic links: their folders hold the temporaries.
  std::vector<std::pair<std::string, std::string>> files;  // folder, name
  for (const std::string& path : paths) {
    const std::string target = ResolvedTarget(path);
    files.emplace_back(FolderOf(target), target.substr(target.rfind('/') + 1));
  }
  std::sort(files.begin(), files.end());
  const time_t now = ::time(nullptr);
  for (auto first = files.begin(); first != files.end();) {
    const auto last = std::find_if(first, files.end(),
                                   [&](const auto& file) { return file.first != first->first; });
    if (DIR* listing = ::opendir(first->first.c_str())) {
      const int folder = ::dirfd(listing);
      while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (std::any_of(first, last, [&](const auto& file) {
              return IsStaleTemporary(folder, name, file.second, now);
            })) {
          ::unlinkat(folder, entry->d_name, 0);
        }
      }
      ::closedir(listing);
    }
    first = last;
  }
}

IniFileStore::Identity IniFileStore::IdentityOf(const struct stat& info) {
  return {FileIdentity::Of(info), static_cast<mode_t>(info.st_mode & 07777)};
}

IniFileStore::Entry IniFileStore::Read(const std::string& path) {
  // Non-blocking so that a FIFO in the file's place cannot hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return EmptyEntry(errno == ENOENT);  // a missing file is known to be empty
  ++activity_.fileReads;
  Entry entry = EmptyEntry(false);
  struct stat info;
  if (::fstat(fd, &info) == 0) {
    entry.identity = IdentityOf(info);
    const bool settled = Settled(entry.identity);  // judged before the content is read
    std::optional<std::string> content;
    if (S_ISREG(info.st_mode)) content = ReadToEnd(fd, info.st_size);
    if (content) entry = {entry.identity, true, settled, 0, Parsed(path, *content), nullptr};
  }
  ::close(fd);
  return entry;
}

IniFileStore::Entry& IniFileStore::Check(const std::string& path) {
  ++activity_.identityChecks;
  const auto cached = cache_.find(path);
  if (cached != cache_.end() && cached->second.trusted) {
    Entry& entry = cached->second;
    struct stat info;
    const bool found = ::stat(path.c_str(), &info) == 0;
    if (found && entry.settled && entry.identity.SameFile(IdentityOf(info))) return entry;
    if (!found && errno == ENOENT && !entry.identity.exists) return entry;
  }
  // A file seen for the first time is looked at by the fstat() of its reading.
  return cache_.insert_or_assign(path, Read(path)).first->second;
}

IniFileStore::Entry& IniFileStore::Refresh(const std::string& path) {
  // A file whose replacement is pending reads as it was until the replacement is installed.
  if (const auto cached = cache_.find(path);
      cached != cache_.end() && cached->second.pending != nullptr) {
    return cached->second;
  }
  if (operationDepth_ > 0) {
    if (const auto cached = cache_.find(path);
        cached != cache_.end() && cached->second.checkedInOperation == operation_) {
      return cached->second;
    }
  }
  Entry& entry = Check(path);
  entry.checkedInOperation = OperationMark();
  return entry;
}

const IniDocument& IniFileStore::Load(const std::string& path) {
  if (const Deferred* deferred = DeferredOf(path); deferred != nullptr && deferred->document) {
    return *deferred->document;
  }
  return *Refresh(path).document;
}

bool IniFileStore::Update(const std::string& path,
                          const std::function<bool(IniDocument&)>& change) {
  InstallPending(path);  // before the lock: the thread writing it may be waiting for that
  if (Deferred* deferred = DeferredOf(path)) return UpdateDeferred(*deferred, change);
  const std::string target = ResolvedTarget(path);
  const FolderLock lock(FolderOf(target));
  Entry& current = Check(path);
  current.checkedInOperation = OperationMark();
  // Writing over a file that could not be read would throw its content away.
  if (!current.trusted) return false;
  IniDocument document = *current.document;
  if (!change(document)) return false;
  std::string content = document.Serialize();
  // Nothing to write: also no empty file made by a deletion from a file that is not there.
  if (content == current.document->Content()) return true;
  const mode_t mode = ModeOf(path, current.identity);
  struct stat written;
  if (!ReplaceFile(target, content, mode, written)) return false;
  SyncFolder(target);
  const Identity identity = IdentityOf(written);
  current = Entry{identity,
                  true,
                  Settled(identity),
                  current.checkedInOperation,
                  Written(path, std::move(document)),
                  nullptr};
  return true;
}

mode_t IniFileStore::ModeOf(const std::string& path, const Identity& identity) const {
  const mode_t mode = identity.exists ? identity.mode : kNewFileMode;
  return private_.contains(path) ? (mode & ~mode_t{077}) : mode;
}

IniFileStore::Deferred* IniFileStore::DeferredOf(const std::string& path) {
  if (!deferring_) return nullptr;
  const auto found = std::find_if(deferred_.begin(), deferred_.end(),
                                  [&](const Deferred& deferred) { return deferred.path == path; });
  return found == deferred_.end() ? nullptr : &*found;
}

bool IniFileStore::UpdateDeferred(Deferred& deferred,
                                  const std::function<bool(IniDocument&)>& change) {
  if (!deferred.document) {
    Entry& current = Check(deferred.path);
    current.checkedInOperation = OperationMark();
    if (!current.trusted) return false;
    deferred.document = *current.document;
  }
  IniDocument document = *deferred.document;
  if (!change(document)) return false;
  deferred.document = std::move(document);
  deferred.changes.push_back(change);
  return true;
}

void IniFileStore::InstallPending(const std::string& path) {
  const auto cached = cache_.find(path);
  if (cached == cache_.end() || cached->second.pending == nullptr) return;
  const std::shared_ptr<DeferredWrites> writes = cached->second.pending;
  Install(*writes);
}

void IniFileStore::BeginDeferred(std::vector<std::string> paths) {
  deferring_ = true;
  deferred_.clear();
  for (std::string& path : paths)
    deferred_.push_back({std::move(path), std::nullopt, {}});
}

std::shared_ptr<IniFileStore::DeferredWrites> IniFileStore::TakeDeferred() {
  std::vector<Deferred> changed = std::move(deferred_);
  deferred_.clear();
  deferring_ = false;
  auto writes = std::make_shared<DeferredWrites>();
  for (Deferred& deferred : changed) {
    if (!deferred.document) continue;
    Entry& before = cache_.at(deferred.path);  // looked at by the first change
    std::string content = deferred.document->Serialize();
    std::string previous = before.document->Serialize();
    if (content == previous) continue;  // as in Update: no write, no file made by a deletion
    const mode_t mode = ModeOf(deferred.path, before.identity);
    writes->files_.push_back({deferred.path, std::move(content), std::move(previous),
                              before.identity.exists, mode, std::move(*deferred.document),
                              std::move(deferred.changes)});
    before.pending = writes;
  }
  return writes;
}

void IniFileStore::Install(DeferredWrites& writes) {
  writes.Write();
  if (writes.installed_) return;
  writes.installed_ = true;
  for (DeferredWrites::File& file : writes.files_) {
    const auto cached = cache_.find(file.path);
    // A copy over the file since (CopyFile) has put its own content in its place.
    if (cached == cache_.end() || cached->second.pending.get() != &writes) continue;
    Entry& entry = cached->second;
    entry.pending = nullptr;
    if (!file.replaced) continue;  // as it was; one put back has a new identity, so is read again
    const Identity identity = IdentityOf(file.written);
    entry = Entry{identity,
                  true,
                  Settled(identity),
                  OperationMark(),
                  Written(file.path, std::move(file.document)),
                  nullptr};
  }
}

void IniFileStore::DeferredWrites::Write() {
  {
    std::unique_lock lock(mutex_);
    if (state_ != State::Ready) {
      written_.wait(lock, [this] { return state_ == State::Written; });
      return;
    }
    state_ = State::Writing;
  }
  ReplaceInOrder();
  {
    const std::lock_guard lock(mutex_);
    state_ = State::Written;
  }
  written_.notify_all();
}

void IniFileStore::DeferredWrites::ReplaceInOrder() {
  std::vector<std::string> targets;
  for (const File& file : files_)
    targets.push_back(ResolvedTarget(file.path));
  const std::vector<FolderLock> locks = LockFolders(targets);
  for (auto file = files_.begin(); file != files_.end(); ++file) {
    const std::string& target = targets[static_cast<std::size_t>(file - files_.begin())];
    if (Rebase(*file, target) && ReplaceFile(target, file->content, file->mode, file->written)) {
      SyncFolder(target);
      file->replaced = true;
      continue;
    }
    failedFile_ = file->path;
    while (file != files_.begin())
      PutBack(*--file);
    return;
  }
}

// Under the lock: the change applied again when the file is no longer what it was made on.
bool IniFileStore::DeferredWrites::Rebase(File& file, const std::string& target) {
  std::string current;
  bool existed = false;
  if (!ReadCurrent(target, current, existed)) return false;
  if (existed == file.existed && current == file.previous) return true;
  IniDocument document = IniDocument::Parse(current);
  for (const Change& change : file.changes) {
    if (!change(document)) return false;
  }
  file.content = document.Serialize();
  file.document = std::move(document);
  file.previous = std::move(current);
  file.existed = existed;
  return true;
}

void IniFileStore::DeferredWrites::PutBack(File& file) {
  const std::string target = ResolvedTarget(file.path);
  struct stat ignored;
  const bool back = file.existed ? ReplaceFile(target, file.previous, file.mode, ignored)
                                 : ::unlink(target.c_str()) == 0;
  if (!back) {
    leftPartly_ = true;
    return;
  }
  SyncFolder(target);
  file.replaced = false;
}

bool IniFileStore::CopyFile(const std::string& from, const std::string& to) {
  InstallPending(to);
  const std::string target = ResolvedTarget(to);
  const FolderLock lock(FolderOf(target));
  struct stat source;
  const std::optional<std::string> content = ReadWholeFile(from, SymbolicLinks::Follow, &source);
  if (!content) return false;
  struct stat existing;
  mode_t mode =
      (::stat(target.c_str(), &existing) == 0 ? existing.st_mode : source.st_mode) & 07777;
  if (private_.contains(to)) mode &= ~mode_t{077};
  struct stat written;
  if (!ReplaceFile(target, *content, mode, written)) return false;
  SyncFolder(target);
  const Identity identity = IdentityOf(written);
  // The copy is this program's own write: the snapshot of the operation in hand sees it at once.
  cache_.insert_or_assign(to, Entry{identity, true, Settled(identity), OperationMark(),
                                    Written(to, IniDocument::Parse(*content)), nullptr});
  return true;
}

}  // namespace torvane
