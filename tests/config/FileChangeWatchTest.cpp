/*
 * Checks when a watched path may be taken as unchanged. The tests call Watch on a path, alter
 * something on disk and then ask Unchanged, which has to turn false after any of the listed
 * changes to the file but stay true when only a neighbour changes. A path that was not watched and
 * a symbolic link answer false even with no change, while a file that does not exist yet can be
 * watched until it appears.
 */
#include "config/FileChangeWatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/TempDirectory.h"

namespace torvane {
namespace {

using testing_support::TempDirectory;

class FileChangeWatchTest : public testing::Test {
 protected:
  FileChangeWatchTest() {
    directory.Write("A.INI", "[x]\nk=1\n");
    path = directory.File("A.INI");
  }
  TempDirectory directory;
  // Holds the second name of the hard link test. Hard links cannot cross file systems, so both
  // folders must lie on the same one.
  TempDirectory elsewhere;
  std::string path;
  FileChangeWatch watch;
};

TEST_F(FileChangeWatchTest, UnwatchedPathsAreNeverTakenAsUnchanged) {
  EXPECT_FALSE(watch.Unchanged(path));
}

TEST_F(FileChangeWatchTest, EveryKindOfChangeIsSeen) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> change;
  } changes[] = {
      {"rewritten in place", [this](const std::string&) { directory.Write("A.INI", "[x]\nk=2\n"); }},
      {"replaced by rename",
       [this](const std::string& file) {
         directory.Write("new", "[x]\nk=3\n");
         // The rename puts a different file under the watched name, without writing to the old
         // one.
         std::filesystem::rename(directory.File("new"), file);
       }},
      {"removed", [](const std::string& file) { std::filesystem::remove(file); }},
      {"touched", [](const std::string& file) { ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0); }},
      {"written through a link in another folder",
       [this](const std::string& file) {
         const std::string link = elsewhere.File("link");
         std::filesystem::create_hard_link(file, link);
         // The write uses a name outside the watched file's folder, so it is missed by a watch
         // that follows only that folder's names.
         std::ofstream(link, std::ios::app) << "more=1\n";
       }},
  };
  for (const auto& c : changes) {
    directory.Write("A.INI", "[x]\nk=1\n");
    std::filesystem::remove(elsewhere.File("link"));
    // Watch again in each round, after the rewrite, since the rewrite is itself a change. The
    // assert then shows that the later false comes from c.change alone.
    watch.Watch(path);
    ASSERT_TRUE(watch.Unchanged(path)) << c.what;
    c.change(path);
    EXPECT_FALSE(watch.Unchanged(path)) << c.what;
  }
}

TEST_F(FileChangeWatchTest, AMissingFileIsWatchedUntilItAppears) {
  const std::string missing = directory.File("NEW.INI");
  watch.Watch(missing);
  EXPECT_TRUE(watch.Unchanged(missing));
  directory.Write("NEW.INI", "[x]\n");
  EXPECT_FALSE(watch.Unchanged(missing));
}

TEST_F(FileChangeWatchTest, ChangesToOtherFilesDoNotCount) {
  watch.Watch(path);
  directory.Write("B.INI", "[y]\n");
  EXPECT_TRUE(watch.Unchanged(path));
}

TEST_F(FileChangeWatchTest, SymbolicLinksAreAlwaysLookedAt) {
  const std::string link = directory.File("LINK.INI");
  std::filesystem::create_symlink(path, link);
  watch.Watch(link);
  EXPECT_FALSE(watch.Unchanged(link));
}

}  // namespace
}  // namespace torvane
