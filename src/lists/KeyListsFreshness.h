#pragma once
// Whether the kept key lists still stand for the files they were read from: another program (a
// second server on the same folder) may have changed the files since. One look at each file's
// identity, without reading it.

#include <sys/stat.h>

#include <array>
#include <string>

namespace torvane {

struct ProgramFiles;

class KeyListsFreshness {
 public:
  // True the first time and whenever the main or the contributed file is not the one seen last.
  bool Changed(const ProgramFiles& files);

 private:
  struct Seen {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec statusChanged = {};
    bool operator==(const Seen& other) const;
  };
  static Seen Look(const std::string& path);

  bool looked_ = false;
  std::array<Seen, 2> seen_{};
};

}  // namespace torvane
