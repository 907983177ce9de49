#pragma once
// The writers' lock of a folder: an advisory lock (flock) on the lock file TORVANE.LCK in it, which
// every writer of the folder's database files holds, in every process, from its reading of a file
// to the rename of the file's replacement. So two programs sharing one folder take turns and
// neither writes over a change it has not seen. Released when the object ends, or with the
// process.

#include <string>
#include <string_view>

namespace torvane {

class FolderLock {
 public:
  static constexpr std::string_view kFileName = "TORVANE.LCK";

  // Waits for the lock. A folder where the lock file cannot be made (read-only: nothing will be
  // written there either) or whose file system has no locks is not locked.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock& operator=(FolderLock&&) = delete;

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace torvane
