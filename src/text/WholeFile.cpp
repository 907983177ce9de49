/*
 * Reads and writes whole files through POSIX descriptors. ReadWholeFile opens the path, checks the
 * open descriptor and leaves the reading to ReadToEnd, which grows a string until read reports the
 * end. WriteWhole is the counterpart for a descriptor the caller has opened. Calls interrupted by
 * a signal are repeated.
 */
#include "text/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace torvane {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kEndProbe = 4 * 1024;  // after a short read, most likely at the end

}  // namespace

std::optional<std::string> ReadToEnd(int fd, off_t sizeHint) {
  std::string content;
  // A file that has not grown since its fstat takes this read and a short one that finds its end.
  std::size_t chunk = sizeHint > 0 ? static_cast<std::size_t>(sizeHint) + 1 : kReadChunk;
  for (;;) {
    const std::size_t used = content.size();
    content.resize(used + chunk);
    const ssize_t got = ::read(fd, content.data() + used, chunk);
    if (got < 0 && errno == EINTR) {
      // Takes back the room added for the read that brought nothing; chunk stays the same for the
      // retry.
      content.resize(used);
      continue;
    }
    if (got < 0) return std::nullopt;
    content.resize(used + static_cast<std::size_t>(got));
    if (got == 0) return content;
    // With a hint of 10 the first read asks for 11 and gets 10, so a 4 KiB probe follows and
    // returns 0. A full chunk suggests more to come and is followed by a large one.
    chunk = static_cast<std::size_t>(got) == chunk ? kReadChunk : kEndProbe;
  }
}

bool WriteWhole(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t put = ::write(fd, content.data(), content.size());
    if (put < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure too, since repeating it might never end.
    if (put <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path, SymbolicLinks links,
                                         struct stat* info) {
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                    (links == SymbolicLinks::Refuse ? O_NOFOLLOW : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return std::nullopt;
  struct stat status;
  std::optional<std::string> content;
  // Asking the descriptor, not the path, ties the check to the very file that is read, even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    content = ReadToEnd(fd, status.st_size);
    // Filled even when the read failed, but left untouched when the file is not a regular one.
    if (info != nullptr) *info = status;
  }
  ::close(fd);
  return content;
}

}  // namespace torvane
