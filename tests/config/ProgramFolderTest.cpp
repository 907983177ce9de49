// Where the program keeps its files, and the first start that makes the user's folder from the
// shipped database.

#include "config/ProgramFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/Session.h"
#include "config/ProgramFiles.h"
#include "forms/InMemoryMainWindow.h"
#include "support/FakePlatform.h"
#include "support/TempDirectory.h"

namespace torvane {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::TempDirectory;

// Every file below folder with its bytes, by relative path.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    // The key is relative to folder, so trees at different places can be compared: the stylesheet
    // is web/torvane.css in both.
    files[entry.path().lexically_relative(folder).string()] =
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return files;
}

// A world of folders in a scratch folder: an installation's bin/ and share/torvane/, a home, a
// build folder with its own database.
class ProgramFolderTest : public testing::Test {
 protected:
  ProgramFolderTest() {
    fs::create_directories(Path("usr/bin"));
    fs::create_directories(Path("usr/share/torvane/web"));
    fs::create_directories(Path("home/ann"));
    fs::create_directories(Path("build"));
    fs::create_directories(Path("own"));
    scratch.Write("usr/share/torvane/TORVANE.INI", "[AtomicWeights]\nH=1.008\n");
    scratch.Write("usr/share/torvane/torvane.ht_", "shipped template");
    scratch.Write("usr/share/torvane/web/torvane.css", "body {}");
    scratch.Write("build/TORVANE.INI", "[AtomicWeights]\nH=1\n");
    scratch.Write("own/TORVANE.INI", "[AtomicWeights]\nH=2\n");
  }

  std::string Path(const std::string& relative) const { return scratch.File(relative); }

  // An installed program, started by Ann.
  FolderPlaces Installed() const {
    FolderPlaces places;
    places.home = Path("home/ann");
    places.executableFolder = Path("usr/bin");
    places.shippedFolders = {Path("usr/share/torvane"), Path("nowhere/share/torvane")};
    return places;
  }

  // GoogleTest builds a new fixture for each test, so no test sees another's files; rows of a
  // table inside one test share them.
  TempDirectory scratch;
};

// Each row starts from Installed(), changes some places and asks Choose alone. The order shown:
// TORVANE_HOME wins over a build folder with a database, and that wins over the user's data
// folder; without a home the shipped folder is used.
TEST_F(ProgramFolderTest, ChoosesTheFolderInItsOrder) {
  const std::string userFolder = Path("home/ann/.local/share/torvane");
  // filled says that directory already holds a database; false means that it still has to be made
  // from shippedFolder. problem says whether a message is expected, not which one.
  const struct {
    const char* name;
    std::string torvaneHome, xdgDataHome, executableFolder;
    bool noHome;
    std::string directory;
    bool filled;
    bool problem;
  } cases[] = {
      {"installed: the user's data folder, still to be made", "", "", "", false, userFolder, false,
       false},
      {"build folder: beside the program", "", "", Path("build"), false, Path("build"), true,
       false},
      {"TORVANE_HOME over the build folder", Path("own"), "", Path("build"), false, Path("own"),
       true, false},
      {"TORVANE_HOME still to be made", Path("new"), "", "", false, Path("new"), false, false},
      {"XDG_DATA_HOME", "", Path("data"), "", false, Path("data/torvane"), false, false},
      {"a relative XDG_DATA_HOME is ignored", "", "data", "", false, userFolder, false, false},
      {"no HOME: the shipped database", "", "", "", true, Path("usr/share/torvane"), true, true},
  };
  for (const auto& c : cases) {
    FolderPlaces places = Installed();
    places.torvaneHome = c.torvaneHome;
    places.xdgDataHome = c.xdgDataHome;
    if (!c.executableFolder.empty()) places.executableFolder = c.executableFolder;
    if (c.noHome) places.home.clear();
    const ProgramFolder folder = ProgramFolder::Choose(places);
    EXPECT_EQ(folder.directory, c.directory) << c.name;
    EXPECT_EQ(folder.filled, c.filled) << c.name;
    EXPECT_EQ(!folder.problem.empty(), c.problem) << c.name << ": " << folder.problem;
    if (!folder.filled) {
      EXPECT_EQ(folder.shippedFolder, Path("usr/share/torvane")) << c.name;
    }
  }
  EXPECT_FALSE(fs::exists(userFolder)) << "choosing makes nothing";
}

TEST_F(ProgramFolderTest, TheFirstStartMakesThePrivateFolderFromTheShippedFiles) {
  const ProgramFolder folder = ProgramFolder::Prepare(Installed());
  // Stops here on a problem: directory would then be the shipped folder, and the comparison of the
  // trees below would compare it with itself and pass.
  ASSERT_EQ(folder.problem, "");
  EXPECT_TRUE(folder.filled);
  EXPECT_EQ(folder.directory, Path("home/ann/.local/share/torvane"));
  // Names and bytes of the whole tree must match, so an extra file left behind fails like a
  // missing one.
  EXPECT_EQ(FilesBelow(folder.directory), FilesBelow(Path("usr/share/torvane")));
  // The parent .local had to be made on the way and must be as private as the folder itself. The
  // mask drops the file type bits; 0700 gives rights to the owner alone.
  for (const char* made : {"home/ann/.local", "home/ann/.local/share/torvane"}) {
    struct stat info;
    ASSERT_EQ(::stat(Path(made).c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made << " holds the users' password file";
  }
  struct stat copied;
  ASSERT_EQ(::stat((folder.directory + "/TORVANE.INI").c_str(), &copied), 0);
  // Looks at the owner's write bit instead of trying to write, since root could write even without
  // it.
  EXPECT_TRUE(copied.st_mode & S_IWUSR) << "the user may edit his copy";
}

TEST_F(ProgramFolderTest, OnlyWhatIsMissingIsCopiedAndOnlyBeforeTheDatabaseIsThere) {
  const std::string folder = Path("home/ann/.local/share/torvane");
  fs::create_directories(folder);
  // A folder with files but without TORVANE.INI counts as not filled yet, so Prepare goes on to
  // copy, passing over the template that is already there.
  scratch.Write("home/ann/.local/share/torvane/torvane.ht_", "Ann's template");
  ProgramFolder::Prepare(Installed());
  EXPECT_EQ(scratch.Read("home/ann/.local/share/torvane/torvane.ht_"), "Ann's template");
  EXPECT_EQ(scratch.Read("home/ann/.local/share/torvane/web/torvane.css"), "body {}");

  // With its TORVANE.INI the folder is the user's: a shipped file added later is not copied.
  scratch.Write("usr/share/torvane/torvanep.ht_", "new in the next version");
  // Deletes a file the first Prepare copied. With TORVANE.INI present the second call must neither
  // add the new template nor bring this one back.
  fs::remove(folder + "/web/torvane.css");
  const ProgramFolder again = ProgramFolder::Prepare(Installed());
  EXPECT_EQ(again.directory, folder);
  EXPECT_FALSE(fs::exists(folder + "/torvanep.ht_"));
  EXPECT_FALSE(fs::exists(folder + "/web/torvane.css"));
}

// A folder that cannot be made, or filled, is said in one line and the shipped database is used;
// since TORVANE.INI comes last, the next start finishes an interrupted first one.
TEST_F(ProgramFolderTest, AFolderThatCannotBeMadeOrFilledLeavesTheShippedDatabaseInUse) {
  // The first obstacle sits above the folder, so making it fails; the second sits inside it, so
  // the folder is there but web/torvane.css has no folder to go into.
  const struct {
    const char* name;
    const char* obstacle;  // a plain file where a folder must go
    const char* said;
  } cases[] = {
      {"cannot be made", "home/ann/.local",
       "Cannot make the folder HOME/.local/share/torvane (Not a directory)"},
      {"cannot be filled", "home/ann/.local/share/torvane/web",
       "Cannot copy the shipped database into HOME/.local/share/torvane (web/torvane.css: Not a "
       "directory)"},
  };
  for (const auto& c : cases) {
    // The previous row ends with a complete user folder. Left in place, its TORVANE.INI would make
    // Prepare accept the folder and the copy would never be tried.
    fs::remove_all(Path("home/ann/.local"));
    fs::create_directories(fs::path(Path(c.obstacle)).parent_path());
    scratch.Write(c.obstacle, "in the way");
    const ProgramFolder folder = ProgramFolder::Prepare(Installed());
    std::string said = c.said;
    // The expected texts carry HOME as a mark because the scratch path is known only at run time.
    // Each text needs it: without it find gives npos and replace throws.
    said.replace(said.find("HOME"), 4, Path("home/ann"));
    EXPECT_EQ(folder.problem, said + ": calculating from the shipped database in " +
                                  Path("usr/share/torvane") + ", where nothing can be saved")
        << c.name;
    EXPECT_EQ(folder.problem.find('\n'), std::string::npos) << c.name;
    EXPECT_EQ(folder.directory, Path("usr/share/torvane")) << c.name;
    // TORVANE.INI marks a folder as complete, so it must be absent after a failed copy. Where
    // .local is a plain file, exists() answers false for a path through it and does not throw.
    EXPECT_FALSE(fs::exists(Path("home/ann/.local/share/torvane/TORVANE.INI"))) << c.name;

    fs::remove(Path(c.obstacle));
    EXPECT_EQ(ProgramFolder::Prepare(Installed()).directory, Path("home/ann/.local/share/torvane"))
        << c.name << ": the next start makes it";
    EXPECT_EQ(scratch.Read("home/ann/.local/share/torvane/TORVANE.INI"),
              "[AtomicWeights]\nH=1.008\n")
        << c.name;
  }
}

TEST_F(ProgramFolderTest, WithoutAShippedDatabaseNothingIsMade) {
  FolderPlaces places = Installed();
  places.shippedFolders = {Path("nowhere")};
  // No candidate exists now. directory still names the user's folder, but filled is false and
  // shippedFolder empty, and even the parent .local must not appear.
  const ProgramFolder folder = ProgramFolder::Prepare(places);
  EXPECT_EQ(folder.directory, Path("home/ann/.local/share/torvane"));
  EXPECT_FALSE(folder.filled);
  EXPECT_EQ(folder.shippedFolder, "");
  EXPECT_FALSE(fs::exists(Path("home/ann/.local")));
}

// The start says the folder's problem once, and calculates from the database in use.
TEST_F(ProgramFolderTest, TheStartSaysTheFolderProblemOnce) {
  ProgramFiles files = ProgramFiles::In(Path("usr/share/torvane"));
  files.folderProblem = "Cannot make the folder X (Permission denied): calculating from Y";
  InMemoryMainWindow window;
  testing_support::FakePlatform platform;
  Session session(files, window, platform);
  EXPECT_FALSE(session.Start(""));
  EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{files.folderProblem});
  EXPECT_FALSE(session.calculator.Run("H2", session.state).failure);
  // H=1.008 from the shipped folder gives 2 * 1.008 = 2.016 in memory 1. Doubling is exact in
  // binary floating point, so the exact comparison holds.
  EXPECT_EQ(session.state.memories.Value(1), 2.016);
}

TEST(CopyMissingFiles, SaysWhatCouldNotBeRead) {
  TempDirectory to;
  // Nothing was made at this path, so reading it fails; the returned text must name it, whatever
  // else it says.
  const std::string missing = to.File("no-such-folder");
  EXPECT_THAT(CopyMissingFiles(missing, to.Path(), {}), HasSubstr(missing));
}

}  // namespace
}  // namespace torvane
