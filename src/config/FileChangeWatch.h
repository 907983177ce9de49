#pragma once
// Tells, without looking at a file, that nothing has touched it since it was last read: the
// kernel reports every change to the file and to its folder's entry for it (inotify). A check
// then costs one non-blocking read instead of a stat(), which is the dearest part of a cached
// INI lookup. Where watching is not possible (no inotify, a symbolic link, a missing folder)
// Unchanged() is always false and the caller looks at the file itself.

#include <string>
#include <unordered_map>

namespace torvane {

class FileChangeWatch {
 public:
  FileChangeWatch();
  ~FileChangeWatch();
  FileChangeWatch(const FileChangeWatch&) = delete;
  FileChangeWatch& operator=(const FileChangeWatch&) = delete;

  // Starts (or renews) watching path. Call it before reading the file, so that a change made
  // while it is read is seen by the next check.
  void Watch(const std::string& path);
  // True only when path is watched and nothing has changed it since the last Watch.
  bool Unchanged(const std::string& path);

 private:
  struct Watched {
    std::string folder;
    std::string name;
    int fileWatch = -1;
    bool changed = true;
  };

  void DrainEvents();
  void MarkChanged(int watch, const char* name);
  int FolderWatch(const std::string& folder);

  int fd_ = -1;
  std::unordered_map<std::string, Watched> watched_;  // by path
  std::unordered_map<std::string, int> folderWatches_;
  std::unordered_map<int, std::string> folderOfWatch_;
};

}  // namespace torvane
