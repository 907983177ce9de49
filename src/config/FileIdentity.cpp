/*
 * Takes a snapshot of a file's stat data and compares two snapshots field by field, so a caller
 * can tell a changed or replaced file without opening it.
 */
#include "config/FileIdentity.h"

namespace torvane {

FileIdentity FileIdentity::Of(const struct stat& info) {
  return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

FileIdentity FileIdentity::OfPath(const std::string& path) {
  struct stat info {};
  // Any failure gives the default identity, so two failed lookups compare as the same file.
  if (::stat(path.c_str(), &info) != 0) return {};
  return Of(info);
}

bool FileIdentity::SameFile(const FileIdentity& other) const {
  return exists == other.exists && device == other.device && inode == other.inode &&
         size == other.size && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec &&
         statusChanged.tv_sec == other.statusChanged.tv_sec &&
         statusChanged.tv_nsec == other.statusChanged.tv_nsec;
}

}  // namespace torvane
