#include "config/IniFileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace torvane {
namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr std::size_t kReadChunk = 64 * 1024;

std::optional<std::string> ReadAll(int fd, off_t sizeHint) {
  std::string content;
  content.reserve(sizeHint > 0 ? static_cast<std::size_t>(sizeHint) : 0);
  for (;;) {
    const std::size_t used = content.size();
    content.resize(used + kReadChunk);
    const ssize_t got = ::read(fd, content.data() + used, kReadChunk);
    if (got < 0 && errno == EINTR) {
      content.resize(used);
      continue;
    }
    if (got < 0) return std::nullopt;
    content.resize(used + static_cast<std::size_t>(got));
    if (got == 0) return content;
  }
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t put = ::write(fd, content.data(), content.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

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

// Writes the complete new file beside target and renames it over target; fills in the written
// file's stat data.
bool ReplaceFile(const std::string& target, std::string_view content, mode_t mode,
                 struct stat& written) {
  std::string name = target + ".tmp-XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0 &&
            ::fstat(fd, &written) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(name.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(name.c_str());
  return ok;
}

}  // namespace

bool IniFileStore::Identity::SameFile(const Identity& other) const {
  return exists == other.exists && device == other.device && inode == other.inode &&
         size == other.size && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec;
}

IniFileStore::Identity IniFileStore::IdentityOf(const struct stat& info) {
  return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_mode & 07777};
}

IniFileStore::Entry IniFileStore::Read(const std::string& path) {
  Entry entry{{}, false, IniDocument::Parse("")};
  // Non-blocking so that a FIFO in the file's place cannot hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return entry;
  struct stat info;
  if (::fstat(fd, &info) == 0) {
    entry.identity = IdentityOf(info);
    std::optional<std::string> content;
    if (S_ISREG(info.st_mode)) content = ReadAll(fd, info.st_size);
    if (content) entry = {entry.identity, true, IniDocument::Parse(*content)};
  }
  ::close(fd);
  return entry;
}

IniFileStore::Entry& IniFileStore::Refresh(const std::string& path) {
  const auto cached = cache_.find(path);
  if (cached != cache_.end() && cached->second.trusted && watch_.Unchanged(path)) {
    return cached->second;
  }
  watch_.Watch(path);  // before the file is looked at, so that a change from now on is seen
  struct stat info;
  const bool found = ::stat(path.c_str(), &info) == 0;
  const bool missing = !found && errno == ENOENT;
  if (cached != cache_.end() && cached->second.trusted) {
    Identity& identity = cached->second.identity;
    if (found && identity.SameFile(IdentityOf(info))) {
      identity.mode = info.st_mode & 07777;  // a chmod alone leaves the identity unchanged
      return cached->second;
    }
    if (missing && !identity.exists) return cached->second;
  }
  Entry fresh = found ? Read(path) : Entry{{}, missing, IniDocument::Parse("")};
  return cache_.insert_or_assign(path, std::move(fresh)).first->second;
}

const IniDocument& IniFileStore::Load(const std::string& path) {
  return Refresh(path).document;
}

bool IniFileStore::Update(const std::string& path,
                          const std::function<bool(IniDocument&)>& change) {
  const Entry& current = Refresh(path);
  // Writing over a file that could not be read would throw its content away.
  if (!current.trusted) return false;
  IniDocument document = current.document;
  if (!change(document)) return false;
  std::string content = document.Serialize();
  // Nothing to write: also no empty file made by a deletion from a file that is not there.
  if (content == current.document.Serialize()) return true;
  const mode_t mode = current.identity.exists ? current.identity.mode : kNewFileMode;
  const std::string target = ResolvedTarget(path);
  struct stat written;
  if (!ReplaceFile(target, content, mode, written)) return false;
  SyncFolder(target);
  cache_.insert_or_assign(path, Entry{IdentityOf(written), true, std::move(document)});
  return true;
}

}  // namespace torvane
