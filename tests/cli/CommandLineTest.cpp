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

// Starts the program as a separate process for each check and compares its standard output,
// standard error and exit status with what is expected. Expectations stand in the tests or come
// from text files, which ReadGolden turns into cases. RunProgram prepares the environment, waits
// for the end and collects the output from a scratch folder. Memories number from M1 again in each
// run; what passes from one run to another is in files, such as the database in the home folder or
// the clipboard file of FakeClipboardTool.
struct GoldenCase {
  std::string argument;
  std::string stdoutText;
  std::string stderrText;
  int exitStatus = 0;
  int line = 0;
  std::string input;  // the entry lines given to "-"
};

// Only \t and \r are replaced. A backslash before another character, or at the end of the text,
// stays as it is, so \n remains two characters.
std::string Unescape(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '\\' && (next == 't' || next == 'r')) {
      result += next == 't' ? '\t' : '\r';
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// A line starting with "$ " opens a case, and the marked lines after it add to that case, so the
// first marked line has to be a "$ " line. Lines without a known mark are skipped. A file that
// cannot be opened gives no cases, which is why the callers check the count.
std::vector<GoldenCase> ReadGolden(const std::string& path) {
  std::ifstream file(path);
  std::vector<GoldenCase> cases;
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    if (line.rfind("$ ", 0) == 0) {
      cases.push_back({Unescape(line.substr(2)), "", "", 0, number, ""});
    } else if (line.rfind("1| ", 0) == 0 || line == "1|") {
      // "1|" alone stands for an empty line of output; the length check keeps substr from starting
      // beyond the end of that short line, which would throw.
      cases.back().stdoutText += Unescape(line.size() > 3 ? line.substr(3) : "") + "\n";
    } else if (line.rfind("2| ", 0) == 0) {
      cases.back().stderrText += Unescape(line.substr(3)) + "\n";
    } else if (line.rfind("? ", 0) == 0) {
      cases.back().exitStatus = std::stoi(line.substr(2));
    } else if (line.rfind("<| ", 0) == 0) {
      // Adds no line end, unlike "< ", so a case can give input whose last line is not terminated.
      cases.back().input += Unescape(line.substr(3));
    } else if (line.rfind("< ", 0) == 0 || line == "<") {
      cases.back().input += Unescape(line.size() > 2 ? line.substr(2) : "") + "\n";
    }
  }
  return cases;
}

struct Result {
  std::string stdoutText, stderrText;
  // Stays outside the range of 0 to 255 that a process can exit with until a run has filled it in.
  int exitStatus = -1;
};

// Runs the program with TORVANE_HOME at home and no display, so no clipboard tool is used.
Result RunProgram(const std::vector<std::string>& arguments, const std::string& home,
                  const std::vector<std::string>& extraEnvironment = {},
                  const std::string& stdinPath = "/dev/null") {
  testing_support::TempDirectory scratch;
  // PATH has to stay at index 1: an extra PATH= entry replaces it there, as two entries of the
  // same name would leave open which one counts. Other extra entries are appended.
  std::vector<std::string> environment = {"TORVANE_HOME=" + home, "PATH=/usr/bin:/bin"};
  for (const auto& entry : extraEnvironment) {
    if (entry.rfind("PATH=", 0) == 0)
      environment[1] = entry;
    else
      environment.push_back(entry);
  }
  Result result;
  // The output files are read only after this wait, since the program may still be writing until
  // it has ended.
  result.exitStatus = testing_support::WaitForExit(
      testing_support::SpawnProgram(TORVANE_EXECUTABLE, arguments, environment, scratch.File("out"),
                                    scratch.File("err"), stdinPath));
  result.stdoutText = scratch.Read("out");
  result.stderrText = scratch.Read("err");
  return result;
}

const std::string kFixture = std::string(TORVANE_SOURCE_DIR) + "/tests/cli/fixture";

TEST(CommandLine, GoldenEntryLines) {
  const auto cases = ReadGolden(std::string(TORVANE_SOURCE_DIR) + "/tests/cli/golden.txt");
  // Without this a missing or emptied golden file would leave the loop with nothing to compare,
  // and the test would pass.
  ASSERT_GT(cases.size(), 10u);
  for (const auto& c : cases) {
    const Result result = RunProgram({c.argument}, kFixture);
    EXPECT_EQ(result.stdoutText, c.stdoutText) << "golden.txt:" << c.line << " " << c.argument;
    EXPECT_EQ(result.stderrText, c.stderrText) << "golden.txt:" << c.line << " " << c.argument;
    EXPECT_EQ(result.exitStatus, c.exitStatus) << "golden.txt:" << c.line << " " << c.argument;
  }
}

// Each input once through standard input and once from a file: both read the same lines.
TEST(CommandLine, EntryLinesFromStandardInputAndFromAFile) {
  const auto cases = ReadGolden(std::string(TORVANE_SOURCE_DIR) + "/tests/cli/lines.txt");
  ASSERT_GT(cases.size(), 5u);
  for (const auto& c : cases) {
    ASSERT_EQ(c.argument, "-") << "lines.txt:" << c.line;
    testing_support::TempDirectory input;
    input.Write("lines", c.input);
    const Result piped = RunProgram({"-"}, kFixture, {}, input.File("lines"));
    const Result fromFile = RunProgram({"-f", input.File("lines")}, kFixture);
    // Both results are compared with the same case; the address tells which one is at hand, for
    // the message.
    for (const Result* result : {&piped, &fromFile}) {
      const char* how = result == &piped ? " (standard input)" : " (-f FILE)";
      EXPECT_EQ(result->stdoutText, c.stdoutText) << "lines.txt:" << c.line << how;
      EXPECT_EQ(result->stderrText, c.stderrText) << "lines.txt:" << c.line << how;
      EXPECT_EQ(result->exitStatus, c.exitStatus) << "lines.txt:" << c.line << how;
    }
  }
}

// What the arguments around "-" and "-f" mean, and an input that cannot be read. Standard input
// holds "2+2" unless the case names another file.
TEST(CommandLine, LineInputArguments) {
  testing_support::TempDirectory folder;
  folder.Write("lines", "2+2\n");
  folder.Write("blank name", "3+3\n");
  // Never written, so opening it fails; the folder itself, used in other cases, gives the
  // different error of a directory read as a file.
  const std::string missing = folder.File("missing");
  const std::string usage =
      "torvane: -f needs exactly one FILE (torvane -f FILE); torvane - reads standard input\n";
  const struct {
    std::vector<std::string> arguments;
    std::string stdoutText, stderrText;
    int exitStatus;
    std::string stdinPath;
  } cases[] = {
      {{"-f", missing},
       "",
       "torvane: cannot read " + missing + ": No such file or directory\n",
       2,
       ""},
      {{"-f", folder.Path()},
       "",
       "torvane: cannot read " + folder.Path() + ": Is a directory\n",
       2,
       ""},
      {{"-"}, "", "torvane: cannot read standard input: Is a directory\n", 2, folder.Path()},
      {{"-f"}, "", usage, 2, ""},
      {{"-f", folder.File("lines"), "x"}, "", usage, 2, ""},
      {{"-f", folder.File("blank name")}, "M1: 6\t3+3\n", "", 0, ""},
      {{"-f", "-"}, "M1: 4\t2+2\n", "", 0, ""},  // "-" as the FILE: standard input
      {{"-", "5"}, "M1: -5\t- 5\n", "", 0, ""},  // more than "-": an entry line, as before
      {{"- 5"}, "M1: -5\t- 5\n", "", 0, ""},
  };
  for (const auto& c : cases) {
    // An empty stdinPath means the file with "2+2". The cases that read another FILE, or an entry
    // line, would show M1: 4 if they took standard input by mistake.
    const Result result = RunProgram(c.arguments, kFixture, {},
                                     c.stdinPath.empty() ? folder.File("lines") : c.stdinPath);
    std::string shown;
    for (const auto& argument : c.arguments)
      shown += " " + argument;
    EXPECT_EQ(result.stdoutText, c.stdoutText) << shown;
    EXPECT_EQ(result.stderrText, c.stderrText) << shown;
    EXPECT_EQ(result.exitStatus, c.exitStatus) << shown;
  }
}

// The arguments become the one entry "1+1; 2 + 2". Each part takes a memory, and then the whole
// entry takes one more with the value of its last part.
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

  // Now the file exists but lacks the weights, so a different message is due, and the exit status
  // is 1 because the formula has no result.
  empty.Write("TORVANE.INI", "[Options]\nDefault Significant Digits=3\n");
  const Result noWeights = RunProgram({"H2O"}, empty.Path());
  // A formula fails with what is missing, said once, not with a symbol that is no element.
  EXPECT_EQ(noWeights.stderrText, "TORVANE.INI in " + empty.Path() +
                                      " has no [AtomicWeights] section: formulas cannot be "
                                      "calculated\n");
  EXPECT_EQ(noWeights.exitStatus, 1);
}

// A database of an older edition, with CRLF line ends, is read as it stands and never rewritten.
TEST(CommandLine, AUsersDatabaseIsReadAndLeftAsItIs) {
  testing_support::TempDirectory home;
  const std::string database =
      "[Options]\r\nDefault Significant Digits=0\r\n[AtomicWeights]\r\nH=1.008\r\n"
      "[Constants]\r\nPhysical=\r\n[Constants-Physical]\r\nME=9.1093837015E-31|electron mass "
      "in CODATA 2018\r\n";
  home.Write("TORVANE.INI", database);
  home.Write("lines", "<ME>\nH2\n");
  // Taken before both runs and compared after them: a new inode shows a file put in place of the
  // old one, a new modification time shows writing into it, even of the same bytes.
  struct stat before {};
  ASSERT_EQ(::stat(home.File("TORVANE.INI").c_str(), &before), 0);
  const Result oneShot = RunProgram({"<ME>*2"}, home.Path());
  // The constant takes a memory of its own before the product does.
  EXPECT_EQ(oneShot.stdoutText, "M1: 9.1093837015E-31\t<ME>\nM2: 1.8218767403E-30\t<ME>*2\n");
  const Result lines = RunProgram({"-"}, home.Path(), {}, home.File("lines"));
  EXPECT_EQ(lines.stdoutText, "M1: 9.1093837015E-31\t<ME>\nM2: 2.016\tMW(H2)\n");
  EXPECT_EQ(home.Read("TORVANE.INI"), database);
  struct stat after {};
  ASSERT_EQ(::stat(home.File("TORVANE.INI").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by another file";
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "written to";
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << "written to";
}

TEST(CommandLine, HelpAndVersionAnswerWithoutCalculating) {
  for (const char* option : {"--help", "-h"}) {
    const Result result = RunProgram({option}, kFixture);
    // rfind with position 0 looks only at the start of the text, so this checks a prefix.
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

// RunProgram passes neither a display nor a clipboard tool here, so reading fails: the reason goes
// to standard error and nothing to standard output.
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

// [Options] "Digits From Input" switches the figures of the input on for the one-shot run and
// for torvane -; the fixture's database without the key shows all digits.
TEST(CommandLine, DigitsFromInputFollowsTheDatabaseKey) {
  testing_support::TempDirectory home;
  std::ifstream fixture(kFixture + "/TORVANE.INI");
  std::stringstream database;
  database << fixture.rdbuf();
  std::string withKey = database.str();
  // 10 is the length of "[Options]\n", so the heading is written again with the key directly below
  // it, inside its section. If the fixture had no such line, find would give npos and replace
  // would throw.
  withKey.replace(withKey.find("[Options]\n"), 10, "[Options]\nDigits From Input=1\n");
  home.Write("TORVANE.INI", withKey);
  home.Write("lines", "MW(NaCl)*2.50\nX/2.000\n");

  Result result = RunProgram({"0.0050*2.0; pH(1.35E-3)"}, home.Path());
  // Two figures in each factor give 1.0E-2. For the pH, the three figures of 1.35E-3 become three
  // decimals, 2.870.
  EXPECT_EQ(result.stdoutText,
            "M1: 1.0E-2\t0.0050*2.0\nM2: 2.870\tpH(1.35E-3)\n"
            "M3: 2.870\t0.0050*2.0; pH(1.35E-3)\n");
  EXPECT_EQ(result.exitStatus, 0);
  result = RunProgram({"-"}, home.Path(), {}, home.File("lines"));
  // X carries the result unrounded: 58.44 * 2.50 = 146.1 is shown as 146, and half of it as 73.1,
  // where half of the shown 146 would give 73.0.
  EXPECT_EQ(result.stdoutText, "M1: 58.44\tMW(NaCl)\nM2: 146\tMW(NaCl)*2.50\nM3: 73.1\tX/2.000\n")
      << "X counts with the three figures of the result it stands for";
  EXPECT_EQ(result.exitStatus, 0);

  result = RunProgram({"0.0050*2.0"}, kFixture);
  EXPECT_EQ(result.stdoutText, "M1: 0.01\t0.0050*2.0\n") << "off without the key";
}

// A stand-in for the desktop's clipboard tool: it keeps what it is given in a file and gives it
// back when asked.
class FakeClipboardTool {
 public:
  FakeClipboardTool() {
    // Called with -out the script prints the clipboard file. Called otherwise it stores its
    // standard input there and adds a line to "runs", so only writes are counted. It needs the
    // execute permission set below to be started by name.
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
    // The folder of the script comes first, so it is found before an installed xclip; the system
    // folders stay because the script itself needs cat. The display need not exist, as the script
    // never connects to it.
    return {"DISPLAY=:99", "PATH=" + tools.Path() + ":/usr/bin:/bin"};
  }
  testing_support::TempDirectory tools;
};

TEST(CommandLine, TheLastResultIsLeftInTheDesktopClipboard) {
  FakeClipboardTool tool;
  const Result result = RunProgram({"1+1; 2+2"}, kFixture, tool.Environment());
  EXPECT_EQ(result.exitStatus, 0);
  // The bare value, without the memory number, the expression or a line end.
  EXPECT_EQ(tool.tools.Read("clipboard"), "4");
  EXPECT_EQ(tool.tools.Read("runs"), "run\n") << "the tool is started once, at the end";
}

TEST(CommandLine, ClipboardModeCalculatesTheClipboardText) {
  FakeClipboardTool tool;
  // Put there before the run, because this mode takes its entry from the clipboard; the same file
  // then receives the result, so 6*7 is replaced by 42.
  tool.tools.Write("clipboard", "6*7");
  const Result result = RunProgram({"clipboard"}, kFixture, tool.Environment());
  EXPECT_EQ(result.stdoutText, "M1: 42\t6*7\n");
  EXPECT_EQ(tool.tools.Read("clipboard"), "42");
}

}  // namespace
}  // namespace torvane
