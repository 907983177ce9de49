#pragma once
// What tells one version of a file from another without reading it: where it lies on the disk,
// its size and its two change times.

#include <sys/stat.h>

#include <ctime>
#include <string>

namespace torvane {

struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified = {};
  timespec statusChanged = {};  // set by the system on every change, whatever the mtime says

  static FileIdentity Of(const struct stat& info);
  // The identity of the file at path; one that does not exist (or cannot be looked at) when
  // there is none.
  static FileIdentity OfPath(const std::string& path);
  bool SameFile(const FileIdentity& other) const;
};

}  // namespace torvane
