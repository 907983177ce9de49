// Answer pages go only to a folder of this program's user that no one else may write, are
// readable by that user alone, and replace a link planted in their place instead of writing
// through it.

#include "weblink/AnswerFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TempDirectory.h"

namespace torvane {
namespace {

using testing::HasSubstr;
using testing_support::TempDirectory;

// Runs the answer folder functions on real files in temporary directories, looking at both the
// reported problem and what is left on disk. PrepareAnswerFolder makes the folder,
// AnswerFolderProblem gives an empty text or the reason against it, and WriteAnswerPage has to
// refuse a bad folder by itself. Modes are read here with lstat, so a link would show its own mode
// and not its target's; the mask drops the file type but keeps the sticky bit.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(AnswerFolder, OnlyAFolderOfThisUserThatNoOneElseMayWriteTakesAnswers) {
  struct Case {
    const char* name;
    mode_t mode;  // 0: made by PrepareAnswerFolder
    bool otherOwner;
    const char* problem;  // "" when it takes answers
  };
  for (const Case& c : {Case{"made", 0, false, ""}, Case{"private", 0700, false, ""},
                        Case{"readable", 0755, false, ""},
                        Case{"group writable", 0770, false, "may be written by other users"},
                        Case{"world writable", 0777, false, "may be written by other users"},
                        Case{"sticky like /tmp", 01777, false, "may be written by other users"},
                        Case{"another user's", 0755, true, "belongs to another user"}}) {
    if (c.otherOwner && ::geteuid() != 0) continue;  // only root can give a folder away
    TempDirectory home;
    const std::string folder = home.File("register");
    // Each case starts from an acceptable folder; the mode or owner is changed only afterwards, as
    // could happen between two answers.
    std::string problem = PrepareAnswerFolder(folder);
    EXPECT_EQ(problem, "") << c.name;
    if (c.mode != 0) {
      ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0) << c.name;
    }
    if (c.otherOwner) {
      // The mode 0755 passes in the "readable" case, so only the owner can be the reason for
      // refusal here.
      ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0) << c.name;
    }
    problem = AnswerFolderProblem(folder);
    const std::string page = folder + "/linkr1.htm";
    // Tried even when a problem was reported, to show that the write does not rely on its caller
    // having checked.
    const bool written = WriteAnswerPage(page, "<p>answer</p>");
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "") << c.name;
      EXPECT_TRUE(written) << c.name;
      EXPECT_EQ(ModeOf(page), 0600u) << c.name;
      if (c.mode == 0) {
        EXPECT_EQ(ModeOf(folder), 0700u) << c.name;
      }
    } else {
      EXPECT_THAT(problem, HasSubstr(c.problem)) << c.name;
      EXPECT_FALSE(written) << c.name;
      EXPECT_FALSE(std::filesystem::exists(page)) << c.name;
    }
  }
}

TEST(AnswerFolder, AMissingFolderOrAFileInItsPlaceTakesNoAnswers) {
  TempDirectory home;
  EXPECT_THAT(AnswerFolderProblem(home.File("none")), HasSubstr("is missing"));
  home.Write("file", "x");
  EXPECT_THAT(PrepareAnswerFolder(home.File("file")), HasSubstr("is no folder"));
  EXPECT_FALSE(WriteAnswerPage(home.File("none/linkr1.htm"), "x"));
}

TEST(AnswerFolder, ALinkPlantedInAnAnswersPlaceIsReplacedNotWrittenThrough) {
  TempDirectory home;
  const std::string folder = home.File("register");
  ASSERT_EQ(PrepareAnswerFolder(folder), "");
  home.Write("victim", "keep me");
  std::filesystem::create_symlink(home.File("victim"), folder + "/linkr2.htm");
  ASSERT_TRUE(WriteAnswerPage(folder + "/linkr2.htm", "<p>answer</p>"));
  EXPECT_EQ(home.Read("victim"), "keep me");
  // Reading through a surviving link would return the new text as well, so the page's content
  // alone would not prove the replacement.
  EXPECT_FALSE(std::filesystem::is_symlink(folder + "/linkr2.htm"));
  EXPECT_EQ(home.Read("register/linkr2.htm"), "<p>answer</p>");
}

}  // namespace
}  // namespace torvane
