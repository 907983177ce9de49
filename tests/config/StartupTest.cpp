/*
 * Checks what a session does when it starts: choosing a mode from the argument, reading options
 * and the element table from the database, removing stale temporaries, and calculating at once
 * when the argument asks for it. The sessions run over scratch folders with an in-memory window
 * and a fake platform, whose state the tests read back. Tests with a fixture can look at the
 * loaded configuration right away. The FormLoad tests call Start themselves; its result is true
 * after a calculation from the argument or clipboard and false for the interactive modes.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/CommandLineMode.h"
#include "app/Session.h"
#include "support/SessionFixture.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing_support::SessionFixture;

// Only the exact spellings HTML and clipboard select their modes; in another case the word is an
// expression to calculate. DDE gives the same mode as no argument.
TEST(ModeOf, ExactCaseSensitiveArguments) {
  EXPECT_EQ(ModeOf(""), CommandLineMode::Interactive);
  EXPECT_EQ(ModeOf("DDE"), CommandLineMode::Interactive);
  EXPECT_EQ(ModeOf("HTML"), CommandLineMode::ReferencePages);
  EXPECT_EQ(ModeOf("clipboard"), CommandLineMode::CalculateClipboard);
  EXPECT_EQ(ModeOf("html"), CommandLineMode::CalculateText);
  EXPECT_EQ(ModeOf("dde"), CommandLineMode::CalculateText);
  EXPECT_EQ(ModeOf("Clipboard"), CommandLineMode::CalculateText);
  EXPECT_EQ(ModeOf("1+1"), CommandLineMode::CalculateText);
}

TEST(LoadConfiguration, OptionsAndElementTable) {
  SessionFixture fixture(
      "[Options]\nQUICKURL=..\\pages\\start.htm\nDefault Significant Digits=12 digits\n"
      "[AtomicWeights]\nH=1.008|Hydrogen\nHelium=4.0026\nX=abc\nC=12.011\n");
  Session& session = *fixture.session;
  // A relative value gets the database folder and a slash in front; its backslashes stay as they
  // are.
  EXPECT_EQ(session.options.QuickUrl, fixture.directory.Path() + "/..\\pages\\start.htm");
  EXPECT_EQ(session.state.digits.Digits(), 2) << "12 read as a number, then modulo 10";
  EXPECT_EQ(session.state.digits.Format(), "0.0E+0");
  // Each symbol takes two characters, filled up with a blank: Helium is cut to He, while X and C
  // get a blank behind them. X keeps its place without a usable mass, so C is number 4, its
  // position in the section.
  EXPECT_EQ(session.elements.ElementSymbols(), " H HeX C ");
  EXPECT_EQ(session.elements.ElementNumber("C "), 4);
  EXPECT_EQ(session.elements.AtomicWeight(2), 4.0026);
  EXPECT_EQ(session.elements.AtomicWeight(3), 0) << "a value that is no number gives no mass";
  // No key in the text above sets these, so from here on the test sees the defaults.
  EXPECT_EQ(fixture.window.memoryList().CurrentTabStops(), (TabStops{70, 75, 80, 85, 90}));
  EXPECT_TRUE(session.options.QuickSimplex);
  EXPECT_TRUE(session.options.ExpandRadicals);
  EXPECT_TRUE(session.options.UseAbbreviations);
}

// "Digits from Input" starts as [Options] "Digits From Input" says; off without the key.
TEST(LoadConfiguration, DigitsFromInputKey) {
  const struct {
    const char* line;
    bool on;
  } cases[] = {{"", false},
               {"Digits From Input=1\n", true},
               {"digits from input= Yes\n", true},
               {"Digits From Input=on\n", true},
               {"Digits From Input=TRUE\n", true},
               {"Digits From Input=-1\n", true},
               {"Digits From Input=0\n", false},
               {"Digits From Input=no\n", false},
               {"Digits From Input=\n", false}};
  for (const auto& c : cases) {
    SessionFixture fixture(std::string("[Options]\n") + c.line);
    EXPECT_EQ(fixture.session->state.digits.FromInput(), c.on) << c.line;
  }
}

TEST(LoadConfiguration, AbsoluteQuickUrlStays) {
  SessionFixture fixture("[Options]\nQUICKURL=/usr/bin/xdg-open page.htm\n");
  EXPECT_EQ(fixture.session->options.QuickUrl, "/usr/bin/xdg-open page.htm");
}

TEST(LoadConfiguration, MissingFilesGiveAnEmptyStart) {
  testing_support::TempDirectory directory;
  InMemoryMainWindow window;
  testing_support::FakePlatform platform;
  Session session(ProgramFiles::In(directory.Path()), window, platform);
  EXPECT_FALSE(session.Start(""));
  EXPECT_EQ(session.options.QuickUrl, "");
  EXPECT_EQ(session.state.digits.Digits(), 0);
  EXPECT_EQ(session.elements.Count(), 0);
  EXPECT_EQ(window.Caption(), " Nerrith 0.1");
  EXPECT_TRUE(window.constantsMenu().Item(0).Visible()) << "the placeholder keeps its design state";
}

TEST(LoadConfiguration, DamagedFileReadsAsFarAsItCan) {
  SessionFixture fixture(
      std::string("\xff\xfe\0garbage\n[AtomicWeights]\nH=1.008\n\x01\x02=\n", 36) +
      std::string(5000, '\x7f'));
  // H is still found as the first element, although neither the bytes before the section nor the
  // 5000 at the end are INI lines.
  EXPECT_EQ(fixture.session->elements.ElementNumber("H "), 1);
}

// A writer killed in the middle of a write leaves its temporary beside the file (a database
// file, or a page a contribution rebuilds); the next start removes it.
TEST(FormLoad, RemovesTheLeftoversOfAKilledWriter) {
  SessionFixture fixture(testing_support::kSmallAtomicWeights);
  // The child ends at once and is waited for, so its pid belongs to a process that is gone; an
  // invented number might be that of a running one. _exit keeps the child from running on into the
  // rest of the tests.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string mark = ".tmp-" + std::to_string(child) + "-AbC123";
  const char* const files[] = {"TORVANE.INI",  "TORVANEC.INI", "TORVANEP.INI", "torvane1.htm",
                               "torvanec.htm", "torvanee.htm", "torvanem.htm"};
  for (const char* file : files) {
    fixture.directory.Write(file + mark, "[half");
  }
  fixture.session->Start("");
  for (const char* file : files) {
    EXPECT_FALSE(std::filesystem::exists(fixture.directory.File(file + mark))) << file;
  }
  EXPECT_TRUE(std::filesystem::exists(fixture.directory.File("TORVANE.INI")));
}

TEST(FormLoad, OneShotCalculatesTheArgument) {
  SessionFixture fixture(testing_support::kSmallAtomicWeights);
  fixture.platform.clipboard = "old";
  EXPECT_TRUE(fixture.session->Start("2*3"));
  EXPECT_TRUE(fixture.session->state.flags.BatchMode);
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 6\t2*3"));
  EXPECT_EQ(fixture.platform.clipboard, "6");
  EXPECT_GE(fixture.platform.clipboardClears, 1);
}

TEST(FormLoad, ClipboardModeCalculatesTheClipboard) {
  SessionFixture fixture(testing_support::kSmallAtomicWeights);
  fixture.platform.clipboard = "H2O; 1+1";
  EXPECT_TRUE(fixture.session->Start("clipboard"));
  // Each part between semicolons gets a memory, a lone formula as its MW; the whole text follows
  // with the value of its last part, 2, which is also what lands on the clipboard.
  EXPECT_THAT(fixture.MemoryLines(),
              ElementsAre("M1: 18.015\tMW(H2O)", "M2: 2\t1+1", "M3: 2\tH2O; 1+1"));
  EXPECT_EQ(fixture.platform.clipboard, "2");
}

TEST(FormLoad, InteractiveModesCalculateNothing) {
  for (const char* argument : {"", "DDE", "HTML"}) {
    SessionFixture fixture(testing_support::kSmallAtomicWeights);
    EXPECT_FALSE(fixture.session->Start(argument)) << argument;
    EXPECT_TRUE(fixture.MemoryLines().empty());
    EXPECT_FALSE(fixture.session->state.flags.BatchMode);
  }
}

TEST(FormLoad, EachOperationLooksAtEachFileOnceAndSeesChangesMadeBetween) {
  const std::string database = std::string(testing_support::kSmallAtomicWeights) +
                               "[Constants]\nPhysical=\n[Constants-Physical]\nk=2|a constant\n";
  SessionFixture fixture(database);
  Session& session = *fixture.session;
  // The counter also holds what earlier reads added, so each operation is measured as a
  // difference.
  const auto checks = [&] { return session.store.DiskActivity().identityChecks; };
  std::uint64_t before = checks();
  EXPECT_TRUE(session.Start("MW(H2O)*<k>; <k>+MW(CH4)"));
  EXPECT_EQ(checks() - before, 2u) << "the main and the contributed file, once each";
  EXPECT_THAT(fixture.MemoryLines(), testing::Contains("M3: 36.03\tMW(H2O)*<k>"));

  // New constants in place of the old one (same size: only the file's identity tells them apart).
  fixture.directory.Write("TORVANE.INI", std::string(testing_support::kSmallAtomicWeights) +
                                             "[Constants]\nPhysical=\n[Constants-Physical]\n"
                                             "j=3\ni=4\nh=5|ab\n");
  // The old constant's line and the three new ones both take 15 bytes with their line ends, so the
  // file's size has not changed.
  before = checks();
  fixture.window.entryLine().SetText("<j>*<i>*<h>");
  session.controller.OnCalculate();
  EXPECT_EQ(checks() - before, 1u) << "the main file, once";
  // 3 * 4 * 5 = 60 can come only from the new constants; the memories are numbered on from those
  // of the start.
  EXPECT_EQ(fixture.MemoryLines().back(), "M10: 60\t<j>*<i>*<h>");
}

}  // namespace
}  // namespace torvane
