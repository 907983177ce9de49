// Runs the real executable on a table of entry lines and compares what it prints.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

namespace torvane {
namespace {

struct GoldenCase {
  std::string argument;
  std::string stdoutText;
  std::string stderrText;
  int exitStatus = 0;
  int line = 0;
};

std::string Unescape(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
      result += '\t';
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::vector<GoldenCase> ReadGolden(const std::string& path) {
  std::ifstream file(path);
  std::vector<GoldenCase> cases;
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.rfind("$ ", 0) == 0) {
      cases.push_back({Unescape(line.substr(2)), "", "", 0, number});
    } else if (line.rfind("1| ", 0) == 0 || line == "1|") {
      cases.back().stdoutText += Unescape(line.size() > 3 ? line.substr(3) : "") + "\n";
    } else if (line.rfind("2| ", 0) == 0) {
      cases.back().stderrText += Unescape(line.substr(3)) + "\n";
    } else if (line.rfind("? ", 0) == 0) {
      cases.back().exitStatus = std::stoi(line.substr(2));
    }
  }
  return cases;
}

struct Result {
  std::string stdoutText, stderrText;
  int exitStatus = -1;
};

// Runs the program with TORVANE_HOME at home and no display, so no clipboard tool is used.
Result RunProgram(const std::vector<std::string>& arguments, const std::string& home,
                  const std::vector<std::string>& extraEnvironment = {}) {
  testing_support::TempDirectory scratch;
  std::vector<std::string> environment = {"TORVANE_HOME=" + home, "PATH=/usr/bin:/bin"};
  for (const auto& entry : extraEnvironment) {
    if (entry.rfind("PATH=", 0) == 0)
      environment[1] = entry;
    else
      environment.push_back(entry);
  }
  Result result;
  result.exitStatus = testing_support::WaitForExit(testing_support::SpawnProgram(
      TORVANE_EXECUTABLE, arguments, environment, scratch.File("out"), scratch.File("err")));
  result.stdoutText = scratch.Read("out");
  result.stderrText = scratch.Read("err");
  return result;
}

const std::string kFixture = std::string(TORVANE_SOURCE_DIR) + "/tests/cli/fixture";

TEST(CommandLine, GoldenEntryLines) {
  const auto cases = ReadGolden(std::string(TORVANE_SOURCE_DIR) + "/tests/cli/golden.txt");
  ASSERT_GT(cases.size(), 10u);
  for (const auto& c : cases) {
    const Result result = RunProgram({c.argument}, kFixture);
    EXPECT_EQ(result.stdoutText, c.stdoutText) << "golden.txt:" << c.line << " " << c.argument;
    EXPECT_EQ(result.stderrText, c.stderrText) << "golden.txt:" << c.line << " " << c.argument;
    EXPECT_EQ(result.exitStatus, c.exitStatus) << "golden.txt:" << c.line << " " << c.argument;
  }
}

TEST(CommandLine, ArgumentsAreJoinedByBlanks) {
  const Result result = RunProgram({"1+1;", "2", "+", "2"}, kFixture);
  EXPECT_EQ(result.stdoutText, "M1: 2\t1+1\nM2: 4\t2 + 2\nM3: 4\t1+1; 2 + 2\n");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST(CommandLine, AMissingDatabaseIsSaidOnceAndArithmeticStillWorks) {
  testing_support::TempDirectory empty;
  const Result result = RunProgram({"6*7"}, empty.Path());
  EXPECT_EQ(result.stdoutText, "M1: 42\t6*7\n");
  EXPECT_EQ(result.stderrText,
            "TORVANE.INI not found in " + empty.Path() + ": no atomic weights or constants\n");
  EXPECT_EQ(result.exitStatus, 0);

  empty.Write("TORVANE.INI", "[Options]\nDefault Significant Digits=3\n");
  const Result noWeights = RunProgram({"H2O"}, empty.Path());
  EXPECT_EQ(noWeights.stderrText, "TORVANE.INI in " + empty.Path() +
                                      " has no [AtomicWeights] section: formulas cannot be "
                                      "calculated\nAtomic number for H  not found.\n");
  EXPECT_EQ(noWeights.exitStatus, 1);
}

TEST(CommandLine, HelpAndVersionAnswerWithoutCalculating) {
  for (const char* option : {"--help", "-h"}) {
    const Result result = RunProgram({option}, kFixture);
    EXPECT_EQ(result.stdoutText.rfind("Usage: torvane", 0), 0u) << option;
    EXPECT_NE(result.stdoutText.find("TORVANE_HOME"), std::string::npos) << option;
    EXPECT_NE(result.stdoutText.find("\nIn use: " + kFixture + "\n"), std::string::npos)
        << option << ": the folder in use";
    EXPECT_EQ(result.stderrText, "") << option;
    EXPECT_EQ(result.exitStatus, 0) << option;
  }
  const Result version = RunProgram({"--version"}, kFixture);
  EXPECT_EQ(version.stdoutText.rfind("torvane ", 0), 0u);
  EXPECT_EQ(version.exitStatus, 0);
}

TEST(CommandLine, ClipboardModeWithoutAClipboardSaysSo) {
  const Result result = RunProgram({"clipboard"}, kFixture);
  EXPECT_EQ(result.stdoutText, "");
  EXPECT_NE(result.stderrText.find("cannot read the clipboard"), std::string::npos);
  EXPECT_EQ(result.exitStatus, 1);
}

TEST(CommandLine, ShippedDatabaseShowsSixDigits) {
  const Result result = RunProgram({"MW(CuSO4.5H2O)"}, std::string(TORVANE_SOURCE_DIR) + "/data");
  EXPECT_EQ(result.stdoutText, "M1: 249.677\tMW(CuSO4.5H2O)\n");
  EXPECT_EQ(result.exitStatus, 0);
}

// A stand-in for the desktop's clipboard tool: it keeps what it is given in a file and gives it
// back when asked.
class FakeClipboardTool {
 public:
  FakeClipboardTool() {
    tools.Write("xclip",
                "#!/bin/sh\n"
                "case \"$*\" in *-out*) cat \"" +
                    tools.File("clipboard") +
                    "\" ;;\n"
                    "*) cat > \"" +
                    tools.File("clipboard") + "\"; echo run >> \"" + tools.File("runs") +
                    "\" ;; esac\n");
    ::chmod(tools.File("xclip").c_str(), 0755);
  }
  std::vector<std::string> Environment() const {
    return {"DISPLAY=:99", "PATH=" + tools.Path() + ":/usr/bin:/bin"};
  }
  testing_support::TempDirectory tools;
};

TEST(CommandLine, TheLastResultIsLeftInTheDesktopClipboard) {
  FakeClipboardTool tool;
  const Result result = RunProgram({"1+1; 2+2"}, kFixture, tool.Environment());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(tool.tools.Read("clipboard"), "4");
  EXPECT_EQ(tool.tools.Read("runs"), "run\n") << "the tool is started once, at the end";
}

TEST(CommandLine, ClipboardModeCalculatesTheClipboardText) {
  FakeClipboardTool tool;
  tool.tools.Write("clipboard", "6*7");
  const Result result = RunProgram({"clipboard"}, kFixture, tool.Environment());
  EXPECT_EQ(result.stdoutText, "M1: 42\t6*7\n");
  EXPECT_EQ(tool.tools.Read("clipboard"), "42");
}

}  // namespace
}  // namespace torvane
