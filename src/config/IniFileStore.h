#pragma once
// The program's INI files on disk: parsed copies cached per path, changes written atomically.
// One store serves one thread.

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/FileChangeWatch.h"
#include "config/IniDocument.h"

namespace torvane {

class IniFileStore {
 public:
  // The parsed file at path; a missing or unreadable file reads as an empty document. The cached
  // copy is reused while the file's device, inode, size and modification time (to the
  // nanosecond) stay the same, so an unchanged file costs one stat(). The reference stays valid
  // until the next Load or Update of the same path.
  const IniDocument& Load(const std::string& path);

  // Applies change to the file's current content and replaces the file atomically (temporary
  // file in the same folder, fsync, rename), keeping its permission bits (0644 for a new file).
  // Returns false when change returns false, the current file cannot be read, or writing fails;
  // the file is then untouched and no temporary file is left behind.
  bool Update(const std::string& path, const std::function<bool(IniDocument&)>& change);

  // Removes what writers killed in the middle of an Update left beside these files: temporary
  // files of the Update's own naming made by a process that has ended, or untouched for more
  // than a few seconds. A live writer's temporary is never removed.
  static void RemoveStaleTemporaries(const std::vector<std::string>& paths);

 private:
  struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    mode_t mode = 0;  // carried along for the rewrite, not part of the identity
    bool SameFile(const Identity& other) const;
  };
  struct Entry {
    Identity identity;
    bool trusted;  // read in full (or missing); an unreadable file is tried again on every call
    IniDocument document;
  };

  static Identity IdentityOf(const struct stat& info);
  static Entry Read(const std::string& path);
  Entry& Refresh(const std::string& path);

  std::unordered_map<std::string, Entry> cache_;
  FileChangeWatch watch_;  // spares the stat() of an untouched file
};

}  // namespace torvane
