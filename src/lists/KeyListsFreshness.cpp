#include "lists/KeyListsFreshness.h"

#include "config/ProgramFiles.h"

namespace torvane {

bool KeyListsFreshness::Seen::operator==(const Seen& other) const {
  return exists == other.exists && device == other.device && inode == other.inode &&
         size == other.size && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec &&
         statusChanged.tv_sec == other.statusChanged.tv_sec &&
         statusChanged.tv_nsec == other.statusChanged.tv_nsec;
}

KeyListsFreshness::Seen KeyListsFreshness::Look(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool KeyListsFreshness::Changed(const ProgramFiles& files) {
  const std::array<Seen, 2> now = {Look(files.mainIniFile), Look(files.contributedIniFile)};
  const bool changed = !looked_ || !(now[0] == seen_[0]) || !(now[1] == seen_[1]);
  looked_ = true;
  seen_ = now;
  return changed;
}

}  // namespace torvane
