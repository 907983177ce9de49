#pragma once
// Whether the kept key lists still stand for the files they were read from: another program (a
// second server on the same folder) may have changed the files since. One look at each file's
// identity, without reading it.

#include <array>

#include "config/FileIdentity.h"

namespace torvane {

struct ProgramFiles;

class KeyListsFreshness {
 public:
  // True the first time and whenever the main or the contributed file is not the one seen last.
  bool Changed(const ProgramFiles& files);

 private:
  bool looked_ = false;
  std::array<FileIdentity, 2> seen_{};
};

}  // namespace torvane
