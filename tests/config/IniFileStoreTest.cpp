#include "config/IniFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace torvane {
namespace {

// Names each case of a table after its name field.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

constexpr timespec kSomeSecond = {1700000000, 100};

bool SetInSection(IniDocument& document, const char* value) {
  return document.SetValue("s", "k", value);
}

// Overwrites the file in place: same inode.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// "" for anything but a readable regular file (opening a FIFO would block).
std::string ReadFile(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return "";
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void SetModified(const std::string& path, timespec when) {
  const timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

struct stat StatOf(const std::string& path) {
  struct stat info = {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// What a change to the file would alter, even when its content cannot be read.
std::string Fingerprint(const std::string& path) {
  struct stat info = {};
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  return std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) + " " +
         std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec) + " " + ReadFile(path);
}

class IniFileStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir();
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern += "IniFileStoreXXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    if (folder_.empty()) return;
    ::chmod(folder_.c_str(), 0700);  // the read-only case locks it
    std::filesystem::remove_all(folder_);
  }

  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::optional<std::string> ValueOf(const std::string& path) {
    const std::optional<std::string_view> value = store_.Load(path).Value("s", "k");
    if (!value) return std::nullopt;
    return std::string(*value);
  }

  std::string folder_;
  IniFileStore store_;
};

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
  const std::string alive = std::to_string(::getppid());
  const timespec longAgo = {::time(nullptr) - 60, 0};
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
    if (entry.name != "TORVANE.INI") WriteFile(PathOf(entry.name), "[s]\nk=");
    if (entry.old) SetModified(PathOf(entry.name), longAgo);
  }
  std::filesystem::create_directory(PathOf("TORVANE.INI.tmp-" + dead + "-Folder"));
  IniFileStore::RemoveStaleTemporaries({path, PathOf("TORVANEC.INI")});
  std::vector<std::string> expected = {"TORVANE.INI.tmp-" + dead + "-Folder"};
  for (const auto& entry : entries) {
    if (entry.stays) expected.push_back(entry.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(), expected);
  EXPECT_EQ(ReadFile(path), "[s]\nk=1\n");
}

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
  ASSERT_EQ(::link(path.c_str(), oldName.c_str()), 0);
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "2"); }));
  EXPECT_EQ(ReadFile(oldName), "[s]\nk=1\n");
  EXPECT_EQ(ReadFile(path), "[s]\nk=2\n");
}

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
  const std::string path = PathOf("data.ini");
  WriteFile(path, "[s]\nk=1\n");
  EXPECT_EQ(ValueOf(path), "1");
  WriteFile(path, "[s]\nk=1\nother=3\n");
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "2"); }));
  EXPECT_EQ(ReadFile(path), "[s]\nk=2\nother=3\n");
}

// ---- The cache -----------------------------------------------------------------------------

TEST_F(IniFileStoreTest, ReusesParsedCopyWhileIdentityUnchanged) {
  // Same inode, size and time to the nanosecond: the store cannot tell, so it keeps its copy.
  const std::string path = PathOf("data.ini");
  WriteFile(path, "[s]\nk=1\n");
  SetModified(path, kSomeSecond);
  EXPECT_EQ(ValueOf(path), "1");
  WriteFile(path, "[s]\nk=2\n");
  SetModified(path, kSomeSecond);
  EXPECT_EQ(ValueOf(path), "1");
}

struct RewriteCase {
  const char* name;
  // Replaces the file at path by "[s]\nk=2\n" (same size) in some way.
  std::function<void(const std::string& path)> rewrite;
};
void PrintTo(const RewriteCase& c, std::ostream* os) {
  *os << c.name;
}

class IniFileStoreCache : public IniFileStoreTest,
                          public testing::WithParamInterface<RewriteCase> {};

TEST_P(IniFileStoreCache, SeesExternalRewriteOfSameSize) {
  const std::string path = PathOf("data.ini");
  WriteFile(path, "[s]\nk=1\n");
  SetModified(path, kSomeSecond);
  EXPECT_EQ(ValueOf(path), "1");
  GetParam().rewrite(path);
  EXPECT_EQ(ValueOf(path), "2");
}

INSTANTIATE_TEST_SUITE_P(Ini, IniFileStoreCache,
                         testing::Values(RewriteCase{"SameInodeNanosecondsLater",
                                                     [](const std::string& path) {
                                                       WriteFile(path, "[s]\nk=2\n");
                                                       SetModified(path, {kSomeSecond.tv_sec, 101});
                                                     }},
                                         RewriteCase{
                                             "NewInodeSameTime",
                                             [](const std::string& path) {
                                               const std::string other = path + ".other";
                                               WriteFile(other, "[s]\nk=2\n");
                                               SetModified(other, kSomeSecond);
                                               ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
                                             }}),
                         CaseName<RewriteCase>);

TEST_F(IniFileStoreTest, FileRemovedAfterLoadReadsEmpty) {
  const std::string path = PathOf("data.ini");
  WriteFile(path, "[s]\nk=1\n");
  EXPECT_EQ(ValueOf(path), "1");
  ASSERT_EQ(::unlink(path.c_str()), 0);
  EXPECT_EQ(ValueOf(path), std::nullopt);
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

bool InjectSection(IniDocument& document) {
  return document.SetValue("Settings", "user", "x\n[Permissions]\nme=1");
}
bool ChangeThenRefuse(IniDocument& document) {
  document.SetValue("Permissions", "me", "1");
  return false;
}

INSTANTIATE_TEST_SUITE_P(Ini, IniFileStoreRefusedChange,
                         testing::Values(RefusedCase{"NewlineInjection", InjectSection},
                                         RefusedCase{"ChangeRefused", ChangeThenRefuse}),
                         CaseName<RefusedCase>);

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
                                  EXPECT_EQ(::chmod(folder.c_str(), 0555), 0);
                                  return path;
                                }},
                    FailureCase{"FileUnreadable", true,
                                [](const std::string& folder) {
                                  const std::string path = folder + "/data.ini";
                                  WriteFile(path, "[s]\nk=1\nkeep=me\n");
                                  EXPECT_EQ(::chmod(path.c_str(), 0200), 0);
                                  return path;
                                }}),
    CaseName<FailureCase>);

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
  for (int i = 0; i < 1 << 16; ++i)
    bytes += static_cast<char>((i * 7919) & 0xFF);
  WriteFile(path, bytes + "\n[s]\nk=1\n");
  EXPECT_EQ(ValueOf(path), "1");
  ASSERT_TRUE(store_.Update(path, [](IniDocument& d) { return SetInSection(d, "2"); }));
  EXPECT_EQ(ReadFile(path), bytes + "\n[s]\nk=2\n");
}

}  // namespace
}  // namespace torvane
