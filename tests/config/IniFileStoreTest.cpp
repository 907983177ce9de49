/*
 * Runs the INI file store against real files in a fresh temporary folder per test. Most tests
 * write a file directly, act through the store, then compare both the bytes on disk and what the
 * store reads back. Counters of looks and reads show when the cache was used, and a clock under
 * the fixture's control decides whether a file counts as just changed. Deferred writes follow a
 * fixed order: begin with the file names, update, take the batch, optionally write it on another
 * thread, then install it. The last tests let several stores or processes write one file.
 */
#include "config/IniFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "config/FolderLock.h"

namespace torvane {
namespace {

// Names each case of a table after its name field.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// A fixed time long past. Its nanoseconds are set so that a test can move a file to 101 within the
// same second, a change that a comparison of whole seconds would miss.
constexpr timespec kSomeSecond = {1700000000, 100};

// Copies the value out of the view, so the result stays usable after the document it points into
// is gone or replaced. A missing key and a missing file both give nullopt, which stays distinct
// from an empty value.
std::optional<std::string> ValueIn(IniFileStore& store, const std::string& path) {
  const std::optional<std::string_view> value = store.Load(path).Value("s", "k");
  if (!value) return std::nullopt;
  return std::string(*value);
}

// The result of SetValue is passed on because Update takes it as the verdict on the change: false
// makes the whole update fail.
bool SetInSection(IniDocument& document, const char* value) {
  return document.SetValue("s", "k", value);
}

// Overwrites the file in place: same inode.
void WriteFile(const std::string& path, const std::string& content) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement. The next
  // line of a test can rely on the content being in the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// "" for anything but a readable regular file (opening a FIFO would block).
std::string ReadFile(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return "";
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sets the access and modification times. The kernel still stamps the change time with the
// present, so a file treated this way does not look wholly untouched. The assertion needs a void
// function and ends only this helper, not the test that called it.
void SetModified(const std::string& path, timespec when) {
  const timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Uses lstat, so a symbolic link is described itself and not the file it points to.
struct stat StatOf(const std::string& path) {
  struct stat info = {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// What a change to the file would alter, even when its content cannot be read.
std::string Fingerprint(const std::string& path) {
  struct stat info = {};
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  // The inode number is part of the text, so replacing a file with an identical copy counts as a
  // change. For a directory, a FIFO or an unreadable file the last part is empty and the other
  // fields carry the comparison.
  return std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) + " " +
         std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec) + " " + ReadFile(path);
}

// Gives each test its own folder and store. The store asks the fixture for the time, so a test can
// make a file seem settled or freshly changed without waiting.
class IniFileStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir();
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern += "IniFileStoreXXXXXX";
    // mkdtemp replaces the six X characters inside the string itself. The folder name is stored
    // only after it succeeded, so an empty folder_ means there is nothing to remove.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    if (folder_.empty()) return;
    ::chmod(folder_.c_str(), 0700);  // the read-only case locks it
    std::filesystem::remove_all(folder_);
  }

  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  // Without the writers' lock file, which every write makes and leaves (FolderLock).
  std::vector<std::string> FolderEntries() const {
    // Directory order is unspecified, so the names are sorted before they are returned. Callers
    // can compare them with a plain vector, provided that one is sorted too.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().filename() == FolderLock::kFileName) continue;
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::optional<std::string> ValueOf(const std::string& path) { return ValueIn(store_, path); }

  // The store's clock runs an hour ahead, so every file counts as changed long before it is
  // read, unless a test sets it back to the real time.
  void UseRealTime() { hoursAhead_ = 0; }

  std::string folder_;
  int hoursAhead_ = 1;
  std::int64_t secondsLater_ = 0;  // added to the store's clock
  // The clock reads the two offsets at each call, so changing them in a test takes effect at once.
  // They are declared before the store and therefore hold their values when its constructor runs.
  // With the defaults the store's time is 3600 seconds ahead; after UseRealTime and with
  // secondsLater_ at 3 it is 3 seconds ahead.
  IniFileStore store_{[this] {
    timespec now = IniFileStore::SystemTime();
    now.tv_sec += hoursAhead_ * 3600 + secondsLater_;
    return now;
  }};
};

// A missing file counts as an empty document, for reading and as the starting point of a change.
// The section is therefore created along with the key, and the new file ends its lines with a
// plain newline.
TEST_F(IniFileStoreTest, MissingFileReadsEmptyAndUpdateCreatesIt) {
  const std::string path = PathOf("new.ini");
  EXPECT_EQ(store_.Load(path).Serialize(), "");
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "v"); }));
  EXPECT_EQ(ReadFile(path), "[s]\nk=v\n");
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0644u);
  EXPECT_EQ(ValueOf(path), "v");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"new.ini"});
}

// Only writing a key creates the file: deleting from a file that is not there changes nothing.
TEST_F(IniFileStoreTest, DeletingFromAMissingFileMakesNoFile) {
  const std::string path = PathOf("missing.ini");
  EXPECT_TRUE(store_.Update(path, [](IniDocument& d) {
    d.DeleteKey("s", "k");
    return true;
  }));
  EXPECT_TRUE(store_.Update(path, [](IniDocument& d) {
    d.DeleteSection("s");
    return true;
  }));
  EXPECT_TRUE(FolderEntries().empty());
  EXPECT_EQ(store_.Load(path).Serialize(), "");
}

// A process that has ended (and been reaped): its number names no process any more.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  // _exit leaves the child without running exit handlers or flushing buffers copied from the
  // parent, which could print the test output twice.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Temporaries of a writer killed in the middle of a write go at the next start; those of a
// live writer stay, unless nobody has touched them for more than a few seconds.
TEST_F(IniFileStoreTest, StaleTemporariesOfTheFilesGoAtAStart) {
  const std::string path = PathOf("TORVANE.INI");
  WriteFile(path, "[s]\nk=1\n");
  const std::string dead = std::to_string(EndedProcess());
  // The parent of the test process serves as the live writer: it is running and is not the process
  // that does the cleaning.
  const std::string alive = std::to_string(::getppid());
  const timespec longAgo = {::time(nullptr) - 60, 0};
  // Each row gives a file name, whether it is backdated by a minute, and whether it must survive.
  // A dead writer's temporary goes even when recent, and a live or unnamed writer's goes only when
  // old. The OTHER.INI row shows that a dead writer and old age are not enough: the name must
  // belong to a file in the list.
  const struct {
    std::string name;
    bool old;
    bool stays;
  } entries[] = {
      {"TORVANE.INI.tmp-" + dead + "-AbC123", false, false},  // its writer has ended
      {"TORVANE.INI.tmp-" + alive + "-AbC123", false, true},  // a writer at work
      {"TORVANE.INI.tmp-" + alive + "-XyZ789", true, false},  // untouched for a minute
      {"TORVANE.INI.tmp-AbC123", false, true},                // no writer named, recent
      {"TORVANE.INI.tmp-XyZ789", true, false},                // no writer named, old
      {"OTHER.INI.tmp-" + dead + "-AbC123", true, true},      // not one of the files
      {"TORVANE.INI.bak", true, true},
      {"TORVANE.INI", false, true},
  };
  for (const auto& entry : entries) {
    // TORVANE.INI already has its full content, which is checked at the end, so the loop must not
    // overwrite it with the cut-off text given to the others.
    if (entry.name != "TORVANE.INI") WriteFile(PathOf(entry.name), "[s]\nk=");
    if (entry.old) SetModified(PathOf(entry.name), longAgo);
  }
  // A directory whose name fits a dead writer's temporary must stay, so the name alone does not
  // decide the removal.
  std::filesystem::create_directory(PathOf("TORVANE.INI.tmp-" + dead + "-Folder"));
  // The second file does not exist, so this also covers a list that names a file not yet created.
  IniFileStore::RemoveStaleTemporaries({path, PathOf("TORVANEC.INI")});
  std::vector<std::string> expected = {"TORVANE.INI.tmp-" + dead + "-Folder"};
  for (const auto& entry : entries) {
    if (entry.stays) expected.push_back(entry.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(), expected);
  EXPECT_EQ(ReadFile(path), "[s]\nk=1\n");
}

// The file mixes what a rewrite could easily normalise: CRLF line ends, spaces around the equals
// sign, a comment, a blank line and a last line without a line end. Only the character 1 may
// become 9. The mode 0640 differs from the 0644 of a new file, so a replacement that forgot to
// carry it over would show.
TEST_F(IniFileStoreTest, UpdateRewritesOnlyTheChangedLineAndKeepsPermissions) {
  const std::string path = PathOf("data.ini");
  WriteFile(path, "; top\r\n[s]\r\nk = 1\r\n\r\n[t]\r\nx=2");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "9"); }));
  EXPECT_EQ(ReadFile(path), "; top\r\n[s]\r\nk = 9\r\n\r\n[t]\r\nx=2");
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.ini"});
}

TEST_F(IniFileStoreTest, UpdateReplacesTheFileInsteadOfWritingIntoIt) {
  // A reader holding the old file (here: a second name for it) must never see a half-written one.
  const std::string path = PathOf("data.ini");
  const std::string oldName = PathOf("old.ini");
  WriteFile(path, "[s]\nk=1\n");
  // A hard link keeps the old inode reachable after the name data.ini moves to a new one. Had the
  // store written into the file, k=2 would appear under both names.
  ASSERT_EQ(::link(path.c_str(), oldName.c_str()), 0);
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "2"); }));
  EXPECT_EQ(ReadFile(oldName), "[s]\nk=1\n");
  EXPECT_EQ(ReadFile(path), "[s]\nk=2\n");
}

// Renaming a new file over the link's own name would leave a regular file there and the old
// content in the target. The replacement has to take place at the resolved path.
TEST_F(IniFileStoreTest, UpdateThroughSymbolicLinkKeepsTheLink) {
  const std::string target = PathOf("real.ini");
  const std::string link = PathOf("link.ini");
  WriteFile(target, "[s]\nk=1\n");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  ASSERT_TRUE(store_.Update(link, [](IniDocument& d) { return SetInSection(d, "2"); }));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(target), "[s]\nk=2\n");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"link.ini", "real.ini"}));
}

TEST_F(IniFileStoreTest, UpdateStartsFromTheFileAsItIsNow) {
  // Even inside an operation that has read the old file: another program's change is kept.
  const std::string path = PathOf("data.ini");
  WriteFile(path, "[s]\nk=1\n");
  const IniOperation operation(store_);
  EXPECT_EQ(ValueOf(path), "1");
  // This write bypasses the store, whose snapshot still holds only k=1. Building the update on
  // that snapshot would drop the line other=3.
  WriteFile(path, "[s]\nk=1\nother=3\n");
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "2"); }));
  EXPECT_EQ(ReadFile(path), "[s]\nk=2\nother=3\n");
  EXPECT_EQ(store_.Load(path).Value("s", "other"), "3") << "the write is the new snapshot";
}

// ---- The cache and the operations -----------------------------------------------------------

TEST_F(IniFileStoreTest, UnchangedFileIsReadOnceAndLookedAtOncePerOperation) {
  // Two existing files and one missing one are read over and over within nested operations. The
  // files carry an old time, so their snapshots may be kept from one operation to the next.
  const std::string a = PathOf("a.ini");
  const std::string b = PathOf("b.ini");
  for (const std::string& path : {a, b}) {
    WriteFile(path, "[s]\nk=1\n");
    SetModified(path, kSomeSecond);
  }
  for (int operation = 1; operation <= 3; ++operation) {
    const IniOperation outer(store_);
    for (int i = 0; i < 4; ++i) {
      const IniOperation nested(store_);  // joins the open operation
      EXPECT_EQ(ValueOf(a), "1");
      EXPECT_EQ(ValueOf(b), "1");
      EXPECT_EQ(ValueOf(PathOf("missing.ini")), std::nullopt);
    }
    // Three paths are looked at once in each outer operation, so the count goes 3, 6, 9. The four
    // inner rounds add nothing, because ending a nested operation does not drop the snapshots.
    EXPECT_EQ(store_.DiskActivity().identityChecks, 3u * operation);
    // The missing file is looked at but has no content to read, so the count of reads stays at the
    // two existing files.
    EXPECT_EQ(store_.DiskActivity().fileReads, 2u) << "operation " << operation;
  }
  // Outside an operation nothing holds a snapshot: every read looks at the file.
  ValueOf(a);
  ValueOf(a);
  // Nine looks from the three operations plus one for each of the two calls above. Both find the
  // file unchanged, so the read count does not move.
  EXPECT_EQ(store_.DiskActivity().identityChecks, 11u);
  EXPECT_EQ(store_.DiskActivity().fileReads, 2u);
}

TEST_F(IniFileStoreTest, OwnWritesAreSeenAtOnce) {
  const std::string path = PathOf("data.ini");
  WriteFile(path, "[s]\nk=1\n");
  const IniOperation operation(store_);
  EXPECT_EQ(ValueOf(path), "1");
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "2"); }));
  // Taken after the first write, so that its own looks at the disk stay out of the comparison. The
  // later loads must be answered from what the store wrote.
  const std::uint64_t checksAfterWrite = store_.DiskActivity().identityChecks;
  EXPECT_EQ(ValueOf(path), "2");
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return d.SetValue("s", "j", "3"); }));
  EXPECT_EQ(store_.Load(path).Serialize(), "[s]\nk=2\nj=3\n");
  EXPECT_EQ(store_.DiskActivity().identityChecks, checksAfterWrite + 1) << "only the second write";
}

// One way in which another program may change a file behind the store's back, with the value the
// next operation must see. An expected nullopt means that the file is gone.
struct ExternalChangeCase {
  const char* name;
  bool recent;  // saved just now (the store judges by the real time) instead of long ago
  // Replaces the file at path, whose content is "[s]\nk=1\n", in some way.
  std::function<void(const std::string& path)> change;
  std::optional<std::string> expected;
};
// GoogleTest finds this by argument lookup and prints the case name in messages instead of the raw
// bytes of the struct.
void PrintTo(const ExternalChangeCase& c, std::ostream* os) {
  *os << c.name;
}

// The coarse clock moves in timer ticks, as file timestamps on Linux commonly do. A time taken
// from it resembles the one an actual save at this moment would leave.
timespec NowOnTheFileClock() {
  timespec now = {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

class IniFileStoreExternalChange : public IniFileStoreTest,
                                   public testing::WithParamInterface<ExternalChangeCase> {};

// The first operation fills the cache, and the change happens while it is open. The same operation
// must go on giving 1, and the next one must notice the change, even where size and modification
// time are the same as before.
TEST_P(IniFileStoreExternalChange, IsSeenAtTheNextOperationOnly) {
  const std::string path = PathOf("data.ini");
  if (GetParam().recent) UseRealTime();
  WriteFile(path, "[s]\nk=1\n");
  SetModified(path, GetParam().recent ? NowOnTheFileClock() : kSomeSecond);
  {
    const IniOperation operation(store_);
    EXPECT_EQ(ValueOf(path), "1");
    GetParam().change(path);
    EXPECT_EQ(ValueOf(path), "1") << "an operation reads one snapshot";
  }
  const IniOperation next(store_);
  EXPECT_EQ(ValueOf(path), GetParam().expected);
}

// The rewrites keep the size, and where they keep the time too, they do it within the tick of a
// recent save, where a timestamp cannot tell the versions apart.
void RewriteInPlace(const std::string& path, std::optional<timespec> when) {
  // The time has to be read before the write, which replaces it. Both contents are 8 bytes long,
  // so the size gives no hint either.
  const timespec before = StatOf(path).st_mtim;
  WriteFile(path, "[s]\nk=2\n");
  SetModified(path, when.value_or(before));
}
// As a copy that keeps the source's time would: a while later, with the old time put back.
void RewriteWithTimeRestored(const std::string& path) {
  // SetModified can restore the modification time but not the change time, which the kernel sets.
  // The pause makes that stamp differ from the one of the first save, which leaves a trace of the
  // rewrite.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past a tick of the file clock
  RewriteInPlace(path, std::nullopt);
}
// Gives the path a new inode while size and modification time stay equal. The time is copied
// before the rename, while the old file can still be asked for it.
void RenameOver(const std::string& path) {
  const std::string other = path + ".new";
  WriteFile(other, "[s]\nk=2\n");
  SetModified(other, StatOf(path).st_mtim);
  ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
}
void RemoveAndRecreate(const std::string& path) {
  const timespec before = StatOf(path).st_mtim;
  ASSERT_EQ(::unlink(path.c_str()), 0);  // the inode number may well be reused
  WriteFile(path, "[s]\nk=2\n");
  SetModified(path, before);
}

// The cases marked false use the old fixed time and the store's clock an hour ahead. Those marked
// true use the present time and the real clock, so that the file is still fresh when the store
// first reads it.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniFileStoreExternalChange,
    testing::Values(ExternalChangeCase{"InPlaceNanosecondLater", false,
                                       [](const std::string& path) {
                                         RewriteInPlace(path, timespec{kSomeSecond.tv_sec, 101});
                                       },
                                       "2"},
                    ExternalChangeCase{"InPlaceTimeRestored", false, RewriteWithTimeRestored, "2"},
                    ExternalChangeCase{"RenamedOverSameTime", false, RenameOver, "2"},
                    ExternalChangeCase{"RenamedOverWithinTheSaveTick", true, RenameOver, "2"},
                    ExternalChangeCase{
                        "InPlaceWithinTheSaveTick", true,
                        [](const std::string& path) { RewriteInPlace(path, std::nullopt); }, "2"},
                    ExternalChangeCase{"RecreatedWithinTheSaveTick", true, RemoveAndRecreate, "2"},
                    ExternalChangeCase{
                        "Removed", false,
                        [](const std::string& path) { ASSERT_EQ(::unlink(path.c_str()), 0); },
                        std::nullopt}),
    CaseName<ExternalChangeCase>);

TEST_F(IniFileStoreTest, FileChangedJustNowIsReadAgainUntilItHasSettled) {
  // A rewrite within the timestamp tick of its last change could keep every part of the identity.
  UseRealTime();
  const std::string path = PathOf("data.ini");
  WriteFile(path, "[s]\nk=1\n");
  // Each pair gives the clock offset and the total number of reads expected after that step. At
  // offset 0 the file is too fresh for its snapshot to be kept, so the second operation reads
  // again. At 3 seconds there is one more read, made after the file has settled, and the last
  // operation can reuse its result, so the total stays at 3.
  for (const auto& [secondsLater, reads] : {std::pair{0, 1u}, {0, 2u}, {3, 3u}, {3, 3u}}) {
    secondsLater_ = secondsLater;
    const IniOperation operation(store_);
    EXPECT_EQ(ValueOf(path), "1");
    EXPECT_EQ(store_.DiskActivity().fileReads, reads) << secondsLater << " s later";
  }
}

// The store may remember that a file was missing only until the operation ends. Otherwise a file
// created later would stay invisible.
TEST_F(IniFileStoreTest, FileCreatedAfterAMissingLookIsSeen) {
  const std::string path = PathOf("data.ini");
  {
    const IniOperation operation(store_);
    EXPECT_EQ(ValueOf(path), std::nullopt);
  }
  WriteFile(path, "[s]\nk=1\n");
  const IniOperation operation(store_);
  EXPECT_EQ(ValueOf(path), "1");
}

// ---- Failures ------------------------------------------------------------------------------

struct RefusedCase {
  const char* name;
  std::function<bool(IniDocument&)> change;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class IniFileStoreRefusedChange : public IniFileStoreTest,
                                  public testing::WithParamInterface<RefusedCase> {};

// The fingerprint holds the inode and the time, so a refused change may not even rewrite the same
// bytes. The last check is for the cache: the key must not remain in the store's document after
// the refusal.
TEST_P(IniFileStoreRefusedChange, LeavesFileAsItWas) {
  const std::string path = PathOf("data.ini");
  const std::string before = "[Settings]\r\nuser=ann\r\n";
  WriteFile(path, before);
  SetModified(path, kSomeSecond);
  const std::string fileBefore = Fingerprint(path);
  EXPECT_FALSE(store_.Update(path, GetParam().change));
  EXPECT_EQ(Fingerprint(path), fileBefore);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.ini"});
  EXPECT_EQ(store_.Load(path).Value("Permissions", "me"), std::nullopt);
}

// Written as it stands, this value would end its line and start a section of its own with the key
// me. SetValue has to refuse it, and that refusal makes Update return false.
bool InjectSection(IniDocument& document) {
  return document.SetValue("Settings", "user", "x\n[Permissions]\nme=1");
}
bool ChangeThenRefuse(IniDocument& document) {
  (void)document.SetValue("Permissions", "me", "1");  // made, then refused by the change
  return false;
}

INSTANTIATE_TEST_SUITE_P(Ini, IniFileStoreRefusedChange,
                         testing::Values(RefusedCase{"NewlineInjection", InjectSection},
                                         RefusedCase{"ChangeRefused", ChangeThenRefuse}),
                         CaseName<RefusedCase>);

// A situation in which the update cannot succeed. The preparation runs inside the test's folder
// and may take away its permissions, which TearDown gives back before removing it.
struct FailureCase {
  const char* name;
  bool needsNonRoot;  // root reads and writes regardless of permission bits
  // Prepares the folder; returns the path to update.
  std::function<std::string(const std::string& folder)> prepare;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class IniFileStoreFailedWrite : public IniFileStoreTest,
                                public testing::WithParamInterface<FailureCase> {};

TEST_P(IniFileStoreFailedWrite, ReturnsFalseAndLeavesNothingBehind) {
  if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
  const std::string path = GetParam().prepare(folder_);
  // Recorded after the preparation, so that what it made counts as the state to keep. The skip
  // comes earlier still, before anything is prepared.
  const std::vector<std::string> entriesBefore = FolderEntries();
  const std::string fileBefore = Fingerprint(path);
  EXPECT_FALSE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "2"); }));
  EXPECT_EQ(FolderEntries(), entriesBefore);
  EXPECT_EQ(Fingerprint(path), fileBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Ini, IniFileStoreFailedWrite,
    testing::Values(FailureCase{"TargetIsDirectory", false,
                                [](const std::string& folder) {
                                  const std::string path = folder + "/data.ini";
                                  EXPECT_EQ(::mkdir(path.c_str(), 0755), 0);
                                  return path;
                                }},
                    FailureCase{"TargetIsFifo", false,
                                [](const std::string& folder) {
                                  const std::string path = folder + "/data.ini";
                                  // Opening a FIFO for reading normally waits for a writer. The
                                  // store has to refuse the target without getting stuck there.
                                  EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
                                  return path;
                                }},
                    FailureCase{
                        "FolderMissing", false,
                        [](const std::string& folder) { return folder + "/missing/data.ini"; }},
                    FailureCase{"FolderReadOnly", true,
                                [](const std::string& folder) {
                                  const std::string path = folder + "/data.ini";
                                  WriteFile(path, "[s]\nk=1\n");
                                  // Mode 0555 still allows listing the folder and reading the
                                  // file, so the checks afterwards work. Only creating or renaming
                                  // entries is forbidden.
                                  EXPECT_EQ(::chmod(folder.c_str(), 0555), 0);
                                  return path;
                                }},
                    FailureCase{"FileUnreadable", true,
                                [](const std::string& folder) {
                                  const std::string path = folder + "/data.ini";
                                  WriteFile(path, "[s]\nk=1\nkeep=me\n");
                                  // Write-only: the content cannot be read, although the folder
                                  // would allow a replacement. Treating the file as empty would
                                  // succeed and lose keep=me, so the update must fail.
                                  EXPECT_EQ(::chmod(path.c_str(), 0200), 0);
                                  return path;
                                }}),
    CaseName<FailureCase>);

// A read reports no error for a directory, a FIFO or a path in a missing folder: it gives an empty
// document. An update of such a path fails instead, as the failed write cases show.
TEST_F(IniFileStoreTest, UnreadablePlacesReadAsEmpty) {
  const std::string folderPath = PathOf("folder.ini");
  const std::string fifoPath = PathOf("fifo.ini");
  ASSERT_EQ(::mkdir(folderPath.c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo(fifoPath.c_str(), 0644), 0);
  for (const std::string& path : {folderPath, fifoPath, PathOf("none/x.ini")}) {
    EXPECT_EQ(store_.Load(path).Serialize(), "") << path;
  }
}

TEST_F(IniFileStoreTest, BinaryFileLoadsWithoutHarm) {
  const std::string path = PathOf("binary.ini");
  std::string bytes;
  // The factor is odd, so each run of 256 steps yields each byte value once, including zero bytes
  // and line ends. The largest product is about 519 million and fits in an int.
  for (int i = 0; i < 1 << 16; ++i)
    bytes += static_cast<char>((i * 7919) & 0xFF);
  // The added line end closes the last line of noise, so that the section header starts a line of
  // its own and can be found.
  WriteFile(path, bytes + "\n[s]\nk=1\n");
  EXPECT_EQ(ValueOf(path), "1");
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "2"); }));
  EXPECT_EQ(ReadFile(path), bytes + "\n[s]\nk=2\n");
}

// The source has a byte order mark, CRLF ends, padded spaces and no final line end, and a copy
// that went through the parser might alter any of these. Reading the value still trims the spaces,
// so the padded text gives new.
TEST_F(IniFileStoreTest, CopyIsByteForByteAndTheNextLoadSeesIt) {
  const std::string source = PathOf("main.ini");
  const std::string target = PathOf("copy.ini");
  const std::string bytes = "\xEF\xBB\xBF; note\r\n[s]\r\n  k =  new  \r\n\r\n[t]\r\nx=2";
  WriteFile(source, bytes);
  WriteFile(target, "[s]\nk=old\n");
  // Puts the old content into the cache first, so a copy that failed to replace the snapshot would
  // show as old in the later read.
  ASSERT_EQ(ValueOf(target), "old");
  ASSERT_TRUE(store_.CopyFile(source, target));
  EXPECT_EQ(ReadFile(target), bytes);
  EXPECT_EQ(ReadFile(source), bytes);
  EXPECT_EQ(ValueOf(target), "new");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"copy.ini", "main.ini"}));
}

// An existing target keeps its stricter 0600 rather than being widened to the source's 0640. Where
// there is no target, there is no mode to keep and the source's is used.
TEST_F(IniFileStoreTest, CopyKeepsTheTargetsPermissionsOrTakesTheSources) {
  const std::string source = PathOf("main.ini");
  WriteFile(source, "[s]\nk=1\n");
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  const std::string existing = PathOf("existing.ini");
  WriteFile(existing, "");
  ASSERT_EQ(::chmod(existing.c_str(), 0600), 0);
  ASSERT_TRUE(store_.CopyFile(source, existing));
  EXPECT_EQ(StatOf(existing).st_mode & 07777, 0600u);
  const std::string fresh = PathOf("fresh.ini");
  ASSERT_TRUE(store_.CopyFile(source, fresh));
  EXPECT_EQ(StatOf(fresh).st_mode & 07777, 0640u);
}

TEST_F(IniFileStoreTest, AFailedCopyLeavesTheTargetAndNoTemporaryFile) {
  const std::string source = PathOf("main.ini");
  const std::string target = PathOf("copy.ini");
  WriteFile(target, "[s]\nk=kept\n");
  const std::string folderSource = PathOf("folder.ini");
  ASSERT_EQ(::mkdir(folderSource.c_str(), 0755), 0);
  // main.ini has not been written yet, so the first round copies from a missing file and the
  // second from a directory.
  for (const std::string& from : {source, folderSource}) {
    const std::vector<std::string> entriesBefore = FolderEntries();
    const std::string targetBefore = Fingerprint(target);
    EXPECT_FALSE(store_.CopyFile(from, target)) << from;
    EXPECT_EQ(Fingerprint(target), targetBefore) << from;
    EXPECT_EQ(FolderEntries(), entriesBefore) << from;
  }
  WriteFile(source, "[s]\nk=1\n");
  const std::string folderTarget = PathOf("taken");
  ASSERT_EQ(::mkdir(folderTarget.c_str(), 0755), 0);
  // With a file inside, the directory can neither be replaced by a rename nor removed as an empty
  // one to make room.
  WriteFile(folderTarget + "/inside", "x");
  const std::vector<std::string> entriesBefore = FolderEntries();
  EXPECT_FALSE(store_.CopyFile(source, folderTarget));
  EXPECT_EQ(FolderEntries(), entriesBefore);
  EXPECT_EQ(ValueOf(target), "kept");
}

// ---- Deferred writes ------------------------------------------------------------------------

bool SetK(IniDocument& document, const char* value) {
  return document.SetValue("s", "k", value);
}

// In place of the file, something no replacement can take the place of.
void PutDirectoryAt(const std::string& path) {
  // A rename refuses to put a file over a directory, even for root. The failure therefore needs no
  // permission bits and no skipped case.
  std::filesystem::remove(path);
  ASSERT_TRUE(std::filesystem::create_directory(path)) << path;
}

// Follows a batch through its stages. Until it is taken, the store reads its own pending changes
// while the disk stays as it was. Once taken, the store reads the old values again, even after the
// other thread has written the files. Only the install makes the new values visible to it.
TEST_F(IniFileStoreTest, DeferredChangeIsReadByItsWriterAndByOthersOnlyOnceInstalled) {
  const std::string a = PathOf("a.ini");
  const std::string b = PathOf("b.ini");
  const std::string other = PathOf("other.ini");
  WriteFile(a, "[s]\nk=1\n");
  const IniOperation operation(store_);
  store_.BeginDeferred({a, b});
  ASSERT_TRUE(store_.Update(a, [](IniDocument& d) { return SetK(d, "2"); }));
  ASSERT_TRUE(store_.Update(a, [](IniDocument& d) { return d.SetValue("s", "j", "3"); }));
  ASSERT_TRUE(store_.Update(b, [](IniDocument& d) { return SetK(d, "5"); }));
  ASSERT_TRUE(store_.Update(other, [](IniDocument& d) { return SetK(d, "7"); }));
  EXPECT_EQ(ReadFile(other), "[s]\nk=7\n") << "a file the change does not name is written at once";
  EXPECT_EQ(store_.Load(a).Serialize(), "[s]\nk=2\nj=3\n") << "the writer reads its own change";
  EXPECT_EQ(ReadFile(a), "[s]\nk=1\n");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.ini", "other.ini"}));

  // Taking the batch ends the deferral. Ownership is shared, so the writing thread can hold the
  // batch independently of the store and the test.
  const std::shared_ptr<IniFileStore::DeferredWrites> writes = store_.TakeDeferred();
  ASSERT_FALSE(writes->Empty());
  EXPECT_EQ(ValueOf(a), "1") << "pending writes are not done yet";
  EXPECT_EQ(ValueOf(b), std::nullopt);
  std::thread writer([writes] { writes->Write(); });
  writer.join();
  EXPECT_EQ(ReadFile(a), "[s]\nk=2\nj=3\n");
  EXPECT_EQ(ReadFile(b), "[s]\nk=5\n");
  {
    const IniOperation later(store_);
    EXPECT_EQ(ValueOf(a), "1") << "written is not installed: the disk is not looked at";
    EXPECT_EQ(ValueOf(b), std::nullopt);
  }
  // Comparing the reads before and after shows that the install hands over documents already in
  // memory.
  const IniFileStore::Activity before = store_.DiskActivity();
  store_.Install(*writes);
  EXPECT_EQ(writes->FailedFile(), std::nullopt);
  EXPECT_EQ(ValueOf(a), "2");
  EXPECT_EQ(ValueOf(b), "5");
  EXPECT_EQ(store_.DiskActivity().fileReads, before.fileReads) << "installed, not read again";
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.ini", "b.ini", "other.ini"}));
}

TEST_F(IniFileStoreTest, DeferredChangeWithoutEffectWritesNothing) {
  const std::string a = PathOf("a.ini");
  const std::string missing = PathOf("missing.ini");
  const std::string unreadable = PathOf("folder.ini");
  WriteFile(a, "[s]\nk=1\n");
  ASSERT_EQ(::mkdir(unreadable.c_str(), 0755), 0);
  const std::string before = Fingerprint(a);
  store_.BeginDeferred({a, missing, unreadable});
  EXPECT_TRUE(store_.Update(a, [](IniDocument& d) { return SetK(d, "2"); }));
  // Sets the key back to its first value. The batch compares the outcome and not the number of
  // changes, so 1 to 2 to 1 leaves nothing to write for this file.
  EXPECT_TRUE(store_.Update(a, [](IniDocument& d) { return SetK(d, "1"); }));
  EXPECT_TRUE(store_.Update(missing, [](IniDocument& d) {
    d.DeleteKey("s", "k");
    return true;
  }));
  // A file that cannot be read is refused at the update, not later when the batch is written. The
  // next line shows that a refused change also leaves the earlier state of a pending file in
  // place.
  EXPECT_FALSE(store_.Update(unreadable, [](IniDocument& d) { return SetK(d, "2"); }));
  EXPECT_FALSE(store_.Update(a, [](IniDocument& d) { return SetK(d, "x\n[t]"); }));
  EXPECT_EQ(ValueOf(a), "1");
  const std::shared_ptr<IniFileStore::DeferredWrites> writes = store_.TakeDeferred();
  EXPECT_TRUE(writes->Empty());
  store_.Install(*writes);
  EXPECT_EQ(Fingerprint(a), before);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.ini", "folder.ini"}));
}

// Says which of two files in a batch cannot be replaced and whether the first one existed. If it
// did not, undoing its write means removing it.
struct DeferredFailureCase {
  const char* name;
  bool firstExists;  // else the change creates it
  bool firstFails;   // else the second file fails
};
void PrintTo(const DeferredFailureCase& c, std::ostream* os) {
  *os << c.name;
}

class IniFileStoreDeferredFailure : public IniFileStoreTest,
                                    public testing::WithParamInterface<DeferredFailureCase> {};

// Whichever file fails, both end as they were, and the store reads them so.
TEST_P(IniFileStoreDeferredFailure, LeavesEveryFileAsItWas) {
  const DeferredFailureCase& c = GetParam();
  const std::string first = PathOf("first.ini");
  const std::string second = PathOf("second.ini");
  if (c.firstExists) WriteFile(first, "[s]\nk=1\n");
  WriteFile(second, "[s]\nk=1\n");
  store_.BeginDeferred({first, second});
  // The changes are made in the reverse of the order in which the files are named. The
  // expectations are the same whichever of the two was changed first.
  ASSERT_TRUE(store_.Update(second, [](IniDocument& d) { return SetK(d, "2"); }));
  ASSERT_TRUE(store_.Update(first, [](IniDocument& d) { return SetK(d, "2"); }));
  const std::shared_ptr<IniFileStore::DeferredWrites> writes = store_.TakeDeferred();
  const std::string failing = c.firstFails ? first : second;
  const std::string other = c.firstFails ? second : first;
  // Kept apart from the content because ReadFile gives an empty string for a missing file as well
  // as for an empty one. An undo that left an empty file behind would otherwise pass.
  const bool otherExisted = std::filesystem::exists(other);
  const std::string otherBefore = ReadFile(other);
  const std::optional<std::string> otherValue = ValueOf(other);
  // The obstacle appears only after the batch was taken, so the updates succeed and the failure
  // comes at the writing stage.
  PutDirectoryAt(failing);
  // Nothing has called Write before this, yet the failure is expected right after it. Install
  // therefore has to carry out writes that are still outstanding.
  store_.Install(*writes);
  EXPECT_EQ(writes->FailedFile(), failing);
  EXPECT_FALSE(writes->LeftPartly());
  EXPECT_EQ(std::filesystem::exists(other), otherExisted);
  EXPECT_EQ(ReadFile(other), otherBefore);
  EXPECT_EQ(ValueOf(other), otherValue);
  EXPECT_EQ(ValueOf(failing), std::nullopt);
  // The exact entries depend on the case, so only leftover temporaries are looked for, by the part
  // their names share.
  for (const std::string& entry : FolderEntries()) {
    EXPECT_EQ(entry.find(".tmp-"), std::string::npos) << entry;
  }
}

INSTANTIATE_TEST_SUITE_P(Ini, IniFileStoreDeferredFailure,
                         testing::Values(DeferredFailureCase{"FirstFails", true, true},
                                         DeferredFailureCase{"SecondFails", true, false},
                                         DeferredFailureCase{"SecondFailsAfterANewFirst", false,
                                                             false}),
                         CaseName<DeferredFailureCase>);

// A plain write of a file whose deferred replacement is pending goes after it, whether the
// replacement's thread is at it meanwhile or has not started; the late install changes nothing.
TEST_F(IniFileStoreTest, AnUpdateOfAPendingFileWritesItFirst) {
  // Without a running thread, the plain update has to carry out the pending write itself. With
  // one, the two meet in no fixed order. Both must end with k=2 from the batch and j=3 from the
  // update.
  for (const bool writerRuns : {false, true}) {
    const std::string path = PathOf("data.ini");
    WriteFile(path, "[s]\nk=1\n");
    store_.BeginDeferred({path});
    ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetK(d, "2"); }));
    const std::shared_ptr<IniFileStore::DeferredWrites> writes = store_.TakeDeferred();
    std::thread writer;
    if (writerRuns) writer = std::thread([writes] { writes->Write(); });
    ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return d.SetValue("s", "j", "3"); }));
    if (writer.joinable()) writer.join();
    // In either round the batch has been dealt with by now, so this call and the install must
    // leave the file alone. Putting the batch's own version back would lose j=3.
    writes->Write();
    store_.Install(*writes);
    EXPECT_EQ(ReadFile(path), "[s]\nk=2\nj=3\n") << writerRuns;
    EXPECT_EQ(store_.Load(path).Serialize(), "[s]\nk=2\nj=3\n") << writerRuns;
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.ini"});
  }
}

// ---- Several programs on one folder ---------------------------------------------------------

// One program's writes of keys prefix-0 ... prefix-(count-1), each a write of its own, in the way
// the route names: at once, or deferred and written on another thread.
bool WriteKeys(const std::string& path, const std::string& prefix, int count, bool deferred) {
  IniFileStore store;
  for (int i = 0; i < count; ++i) {
    const std::string key = prefix + "-" + std::to_string(i);
    // The key is captured by value because the batch keeps the change and may apply it again on
    // the writing thread.
    const auto change = [key](IniDocument& d) { return d.SetValue("s", key, "1"); };
    if (!deferred) {
      if (!store.Update(path, change)) return false;
      continue;
    }
    store.BeginDeferred({path});
    if (!store.Update(path, change)) return false;
    const std::shared_ptr<IniFileStore::DeferredWrites> writes = store.TakeDeferred();
    // The thread is joined before the install, so a failure it met is known when FailedFile is
    // asked below.
    std::thread([writes] { writes->Write(); }).join();
    store.Install(*writes);
    if (writes->FailedFile()) return false;
  }
  return true;
}

// Programs writing one file at once each keep every change of the others.
TEST_F(IniFileStoreTest, WritersInSeveralProcessesLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kWrites = 15;
  for (const bool deferred : {false, true}) {
    const std::string path = PathOf(deferred ? "deferred.ini" : "direct.ini");
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      const pid_t child = ::fork();
      // The child turns the result into its exit status and leaves at once. Returning instead
      // would make it carry on with the rest of the test as a second parent.
      if (child == 0) ::_exit(WriteKeys(path, "p" + std::to_string(p), kWrites, deferred) ? 0 : 1);
      ASSERT_GT(child, 0);
      children.push_back(child);
    }
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    IniFileStore reader;
    std::string keys;
    reader.Load(path).AppendKeyList("s", keys);
    // Each name in the key list ends with a zero character, so counting those counts the keys. The
    // names run from p0-0 to p3-14 without overlap, so 4 processes with 15 writes must leave 60; a
    // lower number means that one writer overwrote another's change.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), '\0'), kProcesses * kWrites)
        << (deferred ? "deferred" : "at once");
  }
}

// A deferred change made before another program wrote the file is applied again to what that
// program left, so both changes are kept; the writer then reads both.
TEST_F(IniFileStoreTest, ADeferredChangeIsAppliedAgainToAFileChangedMeanwhile) {
  // Each row is the other program's change and the file expected in the end. In the first, the
  // disk holds k=1, n=3, j=9 when the batch is written; applying k=2 and n=4 to it gives the
  // expected text. Where both set k, the deferred value wins because it is applied last. A removed
  // file is treated as empty, so just the two deferred keys come back.
  const struct {
    const char* name;
    std::function<bool(IniDocument&)> otherChange;  // nullptr: the other program removes it
    std::string expected;
  } cases[] = {
      {"another key added", [](IniDocument& d) { return d.SetValue("s", "j", "9"); },
       "[s]\nk=2\nn=4\nj=9\n"},
      {"the same key changed", [](IniDocument& d) { return SetK(d, "8"); }, "[s]\nk=2\nn=4\n"},
      {"a section added", [](IniDocument& d) { return d.SetValue("t", "x", "1"); },
       "[s]\nk=2\nn=4\n[t]\nx=1\n"},
      {"the file removed", nullptr, "[s]\nk=2\nn=4\n"},
  };
  for (const auto& c : cases) {
    const std::string path = PathOf("data.ini");
    WriteFile(path, "[s]\nk=1\nn=3\n");
    IniFileStore store;
    store.BeginDeferred({path});
    ASSERT_TRUE(store.Update(path, [](IniDocument& d) { return SetK(d, "2"); }));
    // A second change to the same file, so that the whole series has to be applied again and not
    // only the latest one.
    ASSERT_TRUE(store.Update(path, [](IniDocument& d) { return d.SetValue("s", "n", "4"); }));
    const std::shared_ptr<IniFileStore::DeferredWrites> writes = store.TakeDeferred();
    // A separate store shares no cache or pending batch with the first, so it stands in for
    // another program.
    IniFileStore other;
    if (c.otherChange) {
      ASSERT_TRUE(other.Update(path, c.otherChange)) << c.name;
    } else {
      ASSERT_TRUE(std::filesystem::remove(path)) << c.name;
    }
    std::thread([writes] { writes->Write(); }).join();
    store.Install(*writes);
    EXPECT_EQ(writes->FailedFile(), std::nullopt) << c.name;
    EXPECT_EQ(ReadFile(path), c.expected) << c.name;
    // The store must hold the merged result after the install, not the document it had built
    // before the other program's change.
    EXPECT_EQ(store.Load(path).Serialize(), c.expected) << c.name;
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.ini"}) << c.name;
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace torvane
