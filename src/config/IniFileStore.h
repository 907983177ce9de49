#pragma once
// The program's INI files on disk: parsed copies cached per path, changes written atomically,
// either at once or, for a writer that must not wait for the disk, on another thread. One store
// serves one thread; only its deferred writes (DeferredWrites::Write) run elsewhere. Every write
// holds the folder's writers' lock (FolderLock) from its reading of the file to its rename, so
// programs sharing the folder never write over each other's changes.

#include <sys/stat.h>

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "config/FileIdentity.h"
#include "config/IniDocument.h"
#include "config/SharedIniDocuments.h"

namespace torvane {

class IniFileStore {
 public:
  // The current wall-clock time; tests pass their own.
  using Clock = std::function<timespec()>;
  static timespec SystemTime();

  IniFileStore() : IniFileStore(SystemTime) {}
  explicit IniFileStore(Clock clock) : clock_(std::move(clock)) {}
  // A store of one thread among several that share the parsed files.
  explicit IniFileStore(SharedIniDocuments& shared) : clock_(SystemTime), shared_(&shared) {}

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
  // The file is looked at afresh under the folder's lock, whatever the operation has read, so
  // that a change another program made meanwhile is kept; the written content becomes the
  // operation's snapshot.
  // Returns false when change returns false, the current file cannot be read, or writing fails;
  // the file is then untouched and no temporary file is left behind. A deferred replacement of
  // the file that is still pending is written (here, or by waiting for the thread at it) and
  // installed first, so that the change applies to the file as the program left it. While a
  // deferred change is being made (BeginDeferred), a file it names is changed as described there.
  [[nodiscard]] bool Update(const std::string& path,
                            const std::function<bool(IniDocument&)>& change);

  // The file at path holds secrets: every rewrite makes it readable and writable by this user
  // alone (0600 when new, an existing file's other bits cleared), whatever it was before.
  void KeepPrivate(std::string path) { private_.insert(std::move(path)); }

  class DeferredWrites;

  // Deferred writing: a change of several files is made on this thread against the files as they
  // are, written on another thread as one whole-file replacement per file, and installed here
  // when written. Between BeginDeferred and TakeDeferred, Update of one of paths changes a working
  // copy instead of the file (the first such Update looks at the file afresh, as Update does) and
  // Load of a changed one returns that copy, so the writer reads its own changes; other files are
  // read and written as usual. One deferred change at a time. The changes are kept and, when
  // another program has changed a file by the time it is written, applied again to the file as
  // it then is: so each change must own what it uses.
  void BeginDeferred(std::vector<std::string> paths);
  // Ends the change: one replacement per file whose content changed, in the order of the paths
  // given to BeginDeferred (the order they are written in). Pending writes are not done yet: until
  // they are installed, Load of those files returns them as they were before the change, without
  // looking at the disk, so that every reader sees either none of the change or all of it.
  std::shared_ptr<DeferredWrites> TakeDeferred();
  // Writes them when no one has, then the files holding their new content become this store's
  // snapshot (of the operation in hand, as after an Update); a file left as it was is looked at
  // afresh at its next use. Installing again does nothing.
  void Install(DeferredWrites& writes);

  // Replaces the file at to by a byte-for-byte copy of the regular file at from, atomically as
  // Update does, keeping the permission bits of to (of from for a new file); the next Load of to
  // sees the copy. Returns false when from cannot be read or to cannot be written; to is then
  // untouched. A pending deferred replacement of to is written and installed first.
  [[nodiscard]] bool CopyFile(const std::string& from, const std::string& to);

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
  struct Identity : FileIdentity {
    mode_t mode = 0;  // carried along for the rewrite, not part of the identity
  };
  struct Entry {
    Identity identity;
    bool trusted = false;  // read in full (or missing); an unreadable file is tried at each look
    // Changed long enough before it was read that any later change alters its identity.
    bool settled = false;
    std::uint64_t checkedInOperation = 0;         // 0: not within an operation
    std::shared_ptr<const IniDocument> document;  // never null
    std::shared_ptr<DeferredWrites> pending;      // a replacement of the file not yet installed
  };
  // A file named by the deferred change in hand; document is its working copy once changed.
  struct Deferred {
    std::string path;
    std::optional<IniDocument> document;
    std::vector<std::function<bool(IniDocument&)>> changes;  // those that made document
  };

  static Identity IdentityOf(const struct stat& info);
  static Entry EmptyEntry(bool trusted);
  // The parse of a file's content read from path, shared with other threads' stores.
  std::shared_ptr<const IniDocument> Parsed(const std::string& path, std::string_view content);
  // What this store wrote into the file at path, for the others to take when they read it.
  std::shared_ptr<const IniDocument> Written(const std::string& path, IniDocument document);
  bool Settled(const Identity& identity) const;
  Entry Read(const std::string& path);
  Entry& Check(const std::string& path);
  Entry& Refresh(const std::string& path);
  std::uint64_t OperationMark() const { return operationDepth_ > 0 ? operation_ : 0; }
  Deferred* DeferredOf(const std::string& path);
  [[nodiscard]] bool UpdateDeferred(Deferred& deferred,
                                    const std::function<bool(IniDocument&)>& change);
  void InstallPending(const std::string& path);

  mode_t ModeOf(const std::string& path, const Identity& identity) const;

  Clock clock_;
  SharedIniDocuments* shared_ = nullptr;  // the parses other threads' stores share, if any
  std::unordered_set<std::string> private_;
  std::unordered_map<std::string, Entry> cache_;
  bool deferring_ = false;
  std::vector<Deferred> deferred_;
  int operationDepth_ = 0;
  std::uint64_t operation_ = 0;  // serial number of the open (or last) operation
  Activity activity_;
};

// The replacements of a deferred change (IniFileStore::TakeDeferred), shared between the store's
// thread and the one that writes them.
class IniFileStore::DeferredWrites {
 public:
  bool Empty() const { return files_.empty(); }

  // Replaces the files one after the other, each atomically as Update does (temporary file in
  // the same folder, fsync, rename, fsync of the folder), all under the lock of their folders.
  // Each file is read again under the lock: when another program has changed it since the change
  // was made, the change's steps are applied again to its new content, so neither change is lost.
  // When one cannot be written the rest are not, and those already replaced are put back as they
  // were: the change is kept whole or not at all, as far as the disk lets the files be put back.
  // Safe from any thread; a second call waits for the first one's end.
  void Write();

  // After Write (or Install) on the reading thread: the file that could not be written, nullopt
  // when all were; and whether a file replaced before it could not be put back and so holds its
  // new content.
  const std::optional<std::string>& FailedFile() const { return failedFile_; }
  bool LeftPartly() const { return leftPartly_; }

 private:
  friend class IniFileStore;
  using Change = std::function<bool(IniDocument&)>;
  struct File {
    std::string path;
    std::string content;
    std::string previous;  // what the changes were made on, then what to put back
    bool existed = false;  // else putting back removes it
    mode_t mode = 0;
    IniDocument document;         // the new content parsed; read by the store's thread once written
    std::vector<Change> changes;  // to apply again to a file another program changed meanwhile
    bool replaced = false;
    struct stat written = {};
  };
  enum class State { Ready, Writing, Written };

  void ReplaceInOrder();
  [[nodiscard]] static bool Rebase(File& file, const std::string& target);
  void PutBack(File& file);

  std::vector<File> files_;  // fixed before any thread but the store's sees them
  std::mutex mutex_;         // guards state_
  std::condition_variable written_;
  State state_ = State::Ready;
  std::optional<std::string> failedFile_;
  bool leftPartly_ = false;
  bool installed_ = false;  // the store's thread only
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
