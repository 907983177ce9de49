#include "config/FileChangeWatch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace torvane {
namespace {

constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_ONLYDIR;
// On the file itself: writes through any of its names, and its replacement or removal (the
// link count changes, which the kernel reports as an attribute change).
constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF |
                                 IN_MOVE_SELF;

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

FileChangeWatch::FileChangeWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileChangeWatch::~FileChangeWatch() {
  if (fd_ >= 0) ::close(fd_);
}

int FileChangeWatch::FolderWatch(const std::string& folder) {
  if (const auto found = folderWatches_.find(folder); found != folderWatches_.end()) {
    return found->second;
  }
  const int watch = ::inotify_add_watch(fd_, folder.c_str(), kFolderEvents);
  if (watch < 0) return -1;
  folderWatches_[folder] = watch;
  folderOfWatch_[watch] = folder;
  return watch;
}

void FileChangeWatch::Watch(const std::string& path) {
  if (fd_ < 0) return;
  DrainEvents();
  Watched& entry = watched_[path];
  entry.changed = true;
  SplitPath(path, entry.folder, entry.name);
  struct stat info;
  // A link's target may change in another folder: such paths are always looked at.
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return;
  if (FolderWatch(entry.folder) < 0) return;
  entry.fileWatch = ::inotify_add_watch(fd_, path.c_str(), kFileEvents);
  if (entry.fileWatch < 0 && errno != ENOENT) return;  // a missing file is seen by its folder
  entry.changed = false;
}

bool FileChangeWatch::Unchanged(const std::string& path) {
  if (fd_ < 0) return false;
  const auto found = watched_.find(path);
  if (found == watched_.end() || found->second.changed) return false;
  DrainEvents();
  return !found->second.changed;
}

void FileChangeWatch::MarkChanged(int watch, const char* name) {
  const auto folder = folderOfWatch_.find(watch);
  for (auto& [path, entry] : watched_) {
    if (entry.fileWatch == watch) entry.changed = true;
    if (folder != folderOfWatch_.end() && entry.folder == folder->second &&
        (name == nullptr || entry.name == name)) {
      entry.changed = true;
    }
  }
}

void FileChangeWatch::DrainEvents() {
  alignas(inotify_event) char buffer[4096];
  while (true) {
    const ssize_t length = ::read(fd_, buffer, sizeof buffer);
    if (length <= 0) return;  // EAGAIN: nothing more has happened
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        for (auto& [path, entry] : watched_) entry.changed = true;
        continue;
      }
      const bool aboutFolderItself = (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0;
      MarkChanged(event->wd, event->len > 0 && !aboutFolderItself ? event->name : nullptr);
      if (event->mask & IN_IGNORED) {
        // The watch is gone (its file or folder was removed): forget it so it is set anew.
        if (const auto folder = folderOfWatch_.find(event->wd); folder != folderOfWatch_.end()) {
          folderWatches_.erase(folder->second);
          folderOfWatch_.erase(folder);
        }
        for (auto& [path, entry] : watched_) {
          if (entry.fileWatch == event->wd) entry.fileWatch = -1;
        }
      }
    }
  }
}

}  // namespace torvane
