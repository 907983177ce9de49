#pragma once
// The program's INI files on disk: parsed copies cached per path, changes written atomically.
// One store serves one thread.

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/IniDocument.h"

namespace torvane {

class IniFileStore {
 public:
  // The current wall-clock time; tests pass their own.
  using Clock = std::function<timespec()>;
  static timespec SystemTime();

  IniFileStore() : IniFileStore(SystemTime) {}
  explicit IniFileStore(Clock clock) : clock_(std::move(clock)) {}

  // A top-level operation (start-up, one entry line, one link request, one menu or editor
  // action) reads every file as it was when the operation first used it: the file's identity is
  // looked at once per operation, on its first use, and later reads reuse that snapshot. Nested
  // operations join the open one. Outside any operation every Load looks at the file.
  void BeginOperation();
  void EndOperation();

  // The parsed file at path; a missing or unreadable file reads as an empty document. The cached
  // copy is reused while the file's device, inode, size, modification and status-change times
  // (to the nanosecond) stay the same, so looking at an unchanged file costs one stat(). A file
  // changed shortly before it was read is read again at its next look, since a rewrite within
  // the same timestamp tick could leave its identity unchanged. The reference stays valid until
  // the next Load or Update of the same path.
  const IniDocument& Load(const std::string& path);

  // Applies change to the file's current content and replaces the file atomically (temporary
  // file in the same folder, fsync, rename), keeping its permission bits (0644 for a new file).
  // The file is looked at afresh, whatever the operation has read, so that a change another
  // program made meanwhile is kept; the written content becomes the operation's snapshot.
  // Returns false when change returns false, the current file cannot be read, or writing fails;
  // the file is then untouched and no temporary file is left behind.
  bool Update(const std::string& path, const std::function<bool(IniDocument&)>& change);

  // Replaces the file at to by a byte-for-byte copy of the regular file at from, atomically as
  // Update does, keeping the permission bits of to (of from for a new file); the next Load of to
  // sees the copy. Returns false when from cannot be read or to cannot be written; to is then
  // untouched.
  bool CopyFile(const std::string& from, const std::string& to);

  // How often the store has gone to the disk, for tests and benchmarks.
  struct Activity {
    std::uint64_t identityChecks = 0;  // looks at a file: a stat(), or the first reading's fstat()
    std::uint64_t fileReads = 0;       // whole files read and parsed
  };
  const Activity& DiskActivity() const { return activity_; }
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
    timespec statusChanged = {};  // set by the system on every change, whatever the mtime says
    mode_t mode = 0;              // carried along for the rewrite, not part of the identity
    bool SameFile(const Identity& other) const;
  };
  struct Entry {
    Identity identity;
    bool trusted = false;  // read in full (or missing); an unreadable file is tried at each look
    // Changed long enough before it was read that any later change alters its identity.
    bool settled = false;
    std::uint64_t checkedInOperation = 0;  // 0: not within an operation
    IniDocument document;
  };

  static Identity IdentityOf(const struct stat& info);
  static Entry EmptyEntry(bool trusted);
  bool Settled(const Identity& identity) const;
  Entry Read(const std::string& path);
  Entry& Check(const std::string& path);
  Entry& Refresh(const std::string& path);

  Clock clock_;
  std::unordered_map<std::string, Entry> cache_;
  int operationDepth_ = 0;
  std::uint64_t operation_ = 0;  // serial number of the open (or last) operation
  Activity activity_;
};

// Runs the scope as one top-level operation of store (see IniFileStore::BeginOperation); a null
// store makes it do nothing.
class IniOperation {
 public:
  explicit IniOperation(IniFileStore* store) : store_(store) {
    if (store_ != nullptr) store_->BeginOperation();
  }
  explicit IniOperation(IniFileStore& store) : IniOperation(&store) {}
  ~IniOperation() {
    if (store_ != nullptr) store_->EndOperation();
  }
  IniOperation(const IniOperation&) = delete;
  IniOperation& operator=(const IniOperation&) = delete;

 private:
  IniFileStore* store_;
};

}  // namespace torvane
