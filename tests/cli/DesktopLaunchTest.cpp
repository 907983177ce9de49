// torvane hands the interactive modes to torvane-desktop beside it when a display is there: run
// a copy of it next to a stand-in desktop program that records how it was started.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

namespace torvane {
namespace {

struct Outcome {
  std::string stdoutText, stderrText;
  int exitStatus = -1;
};

// Each test gets a new fixture object and so its own folder, holding at first only the copy of
// torvane. Unless a test calls AddStandInDesktop, there is no desktop program beside it.
class DesktopLaunch : public ::testing::Test {
 protected:
  DesktopLaunch() {
    std::filesystem::copy_file(TORVANE_EXECUTABLE, folder.File("torvane"));
    ::chmod(folder.File("torvane").c_str(), 0755);
  }

  // A torvane-desktop that writes its arguments and the variable MARK into started.txt.
  void AddStandInDesktop() const {
    // The script ends every field with a bar: its own path, each argument, then MARK. Started with
    // DDE and MARK=kept it records the path, then "|DDE|kept|". An unset MARK still leaves an
    // empty field, and the path is written in any case.
    folder.Write("torvane-desktop", "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" \"$MARK\" > \"" +
                                        folder.File("started.txt") + "\"\nexit 3\n");
    ::chmod(folder.File("torvane-desktop").c_str(), 0755);
  }

  // Takes the environment by value because it adds the home and PATH entries to it.
  Outcome Start(const std::vector<std::string>& arguments, std::vector<std::string> environment) {
    testing_support::TempDirectory scratch;
    environment.push_back("TORVANE_HOME=" + std::string(TORVANE_SOURCE_DIR) + "/tests/cli/fixture");
    environment.push_back("PATH=/usr/bin:/bin");
    Outcome run;
    run.exitStatus = testing_support::WaitForExit(testing_support::SpawnProgram(
        folder.File("torvane"), arguments, environment, scratch.File("out"), scratch.File("err")));
    run.stdoutText = scratch.Read("out");
    run.stderrText = scratch.Read("err");
    return run;
  }

  std::string Started() const { return folder.Read("started.txt"); }

  testing_support::TempDirectory folder;
};

TEST_F(DesktopLaunch, TheInteractiveModesWithADisplayBecomeTheDesktopProgram) {
  AddStandInDesktop();
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, ""}, {{"DDE"}, "DDE|"}, {{"HTML"}, "HTML|"}};
  for (const auto& [arguments, recorded] : cases) {
    // Clears the record of the previous round, which could otherwise hide a launch that failed.
    // Removing a file that is not there is no error, so the first round passes too.
    std::filesystem::remove(folder.File("started.txt"));
    const Outcome run = Start(arguments, {"DISPLAY=:99", "MARK=kept"});
    EXPECT_EQ(Started(), folder.File("torvane-desktop") + "|" + recorded + "kept|")
        << "same arguments, same environment";
    EXPECT_EQ(run.exitStatus, 3) << "the desktop program's own status: it replaced torvane";
  }
  std::filesystem::remove(folder.File("started.txt"));
  Start({}, {"WAYLAND_DISPLAY=wayland-0"});
  EXPECT_FALSE(Started().empty()) << "a Wayland display counts too";
}

TEST_F(DesktopLaunch, OtherRunsDoNotOpenTheWindow) {
  AddStandInDesktop();
  // In turn: the headless variable outweighs a display, no display at all, an empty DISPLAY
  // counting as none, and a calculation that stays in torvane although a display is set.
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"DDE"}, {"DISPLAY=:99", "TORVANE_HEADLESS=1"}},
      {{"DDE"}, {}},
      {{"DDE"}, {"DISPLAY="}},
      {{"1+1"}, {"DISPLAY=:99"}},
  };
  for (const auto& [arguments, environment] : cases) {
    Start(arguments, environment);
    // The label prints the first argument, so every case needs at least one; the environment size
    // tells the DDE cases apart.
    EXPECT_EQ(Started(), "") << arguments.front() << " " << environment.size();
  }
  const Outcome once = Start({"1+1"}, {"DISPLAY=:99"});
  EXPECT_EQ(once.stdoutText, "M1: 2\t1+1\n");
  EXPECT_EQ(once.exitStatus, 0);
}

// AddStandInDesktop is left out on purpose; the message has to name the program that was not
// found.
TEST_F(DesktopLaunch, WithoutTheDesktopProgramTorvaneSaysSo) {
  const Outcome run = Start({"DDE"}, {"DISPLAY=:99"});
  EXPECT_NE(run.stderrText.find("torvane-desktop"), std::string::npos) << run.stderrText;
}

}  // namespace
}  // namespace torvane
