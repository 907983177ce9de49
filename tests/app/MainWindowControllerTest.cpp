/*
 * Calls the controller's handlers directly, as events of the window would, and reads the effects
 * from the window's controls, the session's state and the messages recorded by the platform. The
 * fixture is also the test's base class, so session, window and platform are used without a
 * prefix. Handlers take their input from the controls, so a test sets the text, selection or list
 * index first and then calls the handler. One plain test covers the web address that the About
 * text shows.
 */
#include "app/MainWindowController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/WebAddress.h"
#include "support/SessionFixture.h"

namespace torvane {
namespace {

// Both bases have a member called Run, so the tests must write SessionFixture::Run; the bare name
// would be ambiguous.
class MainWindowControllerTest : public testing::Test, public testing_support::SessionFixture {
 protected:
  MainWindowControllerTest() : SessionFixture(testing_support::kSmallAtomicWeights) {}
};

TEST_F(MainWindowControllerTest, ClickInsertsAReferenceAtTheSelection) {
  session->state.memories.Add(1, "a", 0);
  session->state.memories.Add(2, "b", 0);
  auto& entry = window.entryLine();
  entry.SetText("2*");
  entry.SetSelStart(2);
  // The list shows the newest memory first, so with two memories index 0 is M2 and index 1 is M1.
  window.memoryList().SetListIndex(0);  // the line of M2
  session->controller.OnMemoryClicked();
  EXPECT_EQ(entry.Text(), "2*(M2)");
  // The reference goes in at the caret, after the 2 characters of "2*", and the caret ends behind
  // its 4 characters, at 6.
  EXPECT_EQ(entry.SelStart(), 6);

  entry.SetText("1+2");
  // With "1+2" wholly selected, the reference replaces it instead of being added.
  entry.SetSelStart(0);
  entry.SetSelLength(3);
  session->controller.OnMemoryClicked();
  EXPECT_EQ(entry.Text(), "(M2)");

  // An index of -1 means that no line is selected, and the click leaves the entry line alone.
  window.memoryList().SetListIndex(-1);
  session->controller.OnMemoryClicked();
  EXPECT_EQ(entry.Text(), "(M2)");
}

TEST_F(MainWindowControllerTest, DoubleClickRecallsTheFormulaSelected) {
  session->state.memories.Add(1, "1+1; 2+2", 0);
  session->state.memories.Add(2, "x\ty", 0);
  window.memoryList().SetListIndex(1);
  session->controller.OnMemoryDoubleClicked();
  EXPECT_EQ(window.entryLine().Text(), "1+1; 2+2");
  EXPECT_EQ(window.entryLine().SelStart(), 0);
  // The recalled line is selected whole, all 8 characters, so typing replaces it.
  EXPECT_EQ(window.entryLine().SelLength(), 8);
  window.memoryList().SetListIndex(0);
  session->controller.OnMemoryDoubleClicked();
  EXPECT_EQ(window.entryLine().Text(), "x\ty") << "everything after the first Tab";
}

TEST_F(MainWindowControllerTest, OptionsShowTheirFlagsAndTwoClicksRestoreThem) {
  MainWindowController& controller = session->controller;
  Options& options = session->options;
  // Each row ties a handler to the menu item and the flag it must change together. The item and
  // flag are references, so the loop sees their present state after each click.
  const struct {
    const char* name;
    void (MainWindowController::*click)();
    MenuItem& item;
    bool& flag;
  } cases[] = {
      {"optQuick", &MainWindowController::OnQuickSimplexToggled, window.quickSimplexOption(),
       options.QuickSimplex},
      {"optCodes", &MainWindowController::OnAbbreviationsToggled, window.abbreviationsOption(),
       options.UseAbbreviations},
      {"optRadicals", &MainWindowController::OnExpandRadicalsToggled, window.expandRadicalsOption(),
       options.ExpandRadicals},
  };
  // Opening the menu copies the flags to the check marks.
  controller.OnOptionsMenuOpened();
  for (const auto& c : cases) {
    EXPECT_TRUE(c.item.Checked()) << c.name << ": every option is on after start";
    (controller.*c.click)();
    EXPECT_FALSE(c.item.Checked()) << c.name;
    EXPECT_FALSE(c.flag) << c.name;
    (controller.*c.click)();
    EXPECT_TRUE(c.item.Checked()) << c.name;
    EXPECT_TRUE(c.flag) << c.name;
  }
  // The flag is changed without a click, so the check mark is out of date until the menu is opened
  // again.
  options.QuickSimplex = false;
  controller.OnOptionsMenuOpened();
  EXPECT_FALSE(window.quickSimplexOption().Checked()) << "the flag is the truth";
}

// Digits from Input is off at start; its flag is the person's digits setting.
TEST_F(MainWindowControllerTest, DigitsFromInputIsOffAtStartAndFollowsItsItem) {
  MainWindowController& controller = session->controller;
  SignificantDigits& digits = session->state.digits;
  controller.OnOptionsMenuOpened();
  EXPECT_FALSE(window.digitsFromInputOption().Checked());
  controller.OnDigitsFromInputToggled();
  EXPECT_TRUE(window.digitsFromInputOption().Checked());
  EXPECT_TRUE(digits.FromInput());
  // Both factors have two significant digits, so the product 0.01 is listed with two, as 1.0E-2.
  SessionFixture::Run("0.0050*2.0");
  EXPECT_EQ(window.memoryList().Item(0), "M1: 1.0E-2\t0.0050*2.0");
  controller.OnDigitsFromInputToggled();
  EXPECT_FALSE(digits.FromInput());
  digits.SetFromInput(true);
  controller.OnOptionsMenuOpened();
  EXPECT_TRUE(window.digitsFromInputOption().Checked()) << "the flag is the truth";
}

TEST_F(MainWindowControllerTest, ResetClearsMemoriesAndEntryLineOnly) {
  SessionFixture::Run("1+1; 2+2");
  // A line in the side list shows that the reset stops at the memories and the entry line.
  window.sideList().AddItem("kept");
  session->controller.OnReset();
  EXPECT_EQ(session->state.memories.MemoryCount(), 0);
  EXPECT_EQ(window.memoryList().ListCount(), 0);
  EXPECT_EQ(window.entryLine().Text(), "");
  EXPECT_TRUE(window.entryLine().HasFocus());
  EXPECT_EQ(window.sideList().ListCount(), 1);
  // Numbering starts again at M1 after a reset.
  SessionFixture::Run("3");
  EXPECT_EQ(MemoryLines(), std::vector<std::string>{"M1: 3\t3"});
}

TEST_F(MainWindowControllerTest, AboutNamesTheProgramAndItsFiles) {
  session->controller.OnAbout();
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].title, "Velquor");
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::None);
  EXPECT_THAT(platform.messages[0].text,
              testing::HasSubstr("Constant values and examples are stored in TORVANE.INI; feel "
                                 "free to add more! Calculation results are stored in the "
                                 "clipboard; see TORVANE.TXT for more information."));
  EXPECT_THAT(platform.messages[0].text, testing::EndsWith("Enjoy!"));
  EXPECT_THAT(platform.messages[0].text,
              testing::HasSubstr("Its files are in " + session->files.programDirectory + ". "));
}

TEST_F(MainWindowControllerTest, AboutNamesWhereTheWebVersionIsServedNow) {
  // About is shown twice, before and after the address is set, so messages 0 and 1 are the two
  // texts to compare. Without an address the text must not name port 8642 as if something were
  // served there.
  MainWindowController& controller = session->controller;
  controller.OnAbout();
  controller.SetWebAddress(WebAddressOf("127.0.0.1", 40123));
  controller.OnAbout();
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_THAT(platform.messages[0].text, testing::HasSubstr("(torvane DDE"))
      << "no link served: how to get one";
  EXPECT_THAT(platform.messages[0].text, testing::Not(testing::HasSubstr("8642")));
  EXPECT_THAT(platform.messages[1].text, testing::HasSubstr("now at http://127.0.0.1:40123/"));
}

TEST(WebAddress, NamesTheAddressABrowserHereOpens) {
  const struct {
    const char* host;
    int port;
    const char* address;
  } cases[] = {
      {"127.0.0.1", 8642, "http://127.0.0.1:8642/"},
      {"0.0.0.0", 80, "http://127.0.0.1:80/"},  // every address: the loopback one
      {"", 81, "http://127.0.0.1:81/"},
      {"192.168.1.20", 9000, "http://192.168.1.20:9000/"},
      {"::", 82, "http://[::1]:82/"},
      {"::1", 83, "http://[::1]:83/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WebAddressOf(c.host, c.port), c.address) << c.host;
  }
}

TEST_F(MainWindowControllerTest, EnterCalculatesAndSelectsTheLine) {
  window.entryLine().SetText("6*7");
  // Key 13 is Enter. The key is passed by reference, and the handler sets it to 0 to stop further
  // handling.
  int key = 13;
  session->controller.OnEntryLineKey(key);
  EXPECT_EQ(key, 0) << "the key is swallowed";
  EXPECT_EQ(MemoryLines(), std::vector<std::string>{"M1: 42\t6*7"});
  EXPECT_EQ(window.entryLine().SelStart(), 0);
  EXPECT_EQ(window.entryLine().SelLength(), 3);
  // An unmatched bracket is the exception to selecting the whole line: the caret goes to the end
  // of the 4 characters, with nothing selected.
  window.entryLine().SetText("(2+3");
  key = 13;
  session->controller.OnEntryLineKey(key);
  EXPECT_EQ(window.entryLine().SelStart(), 4) << "the caret stays at the unmatched bracket";
  EXPECT_EQ(window.entryLine().SelLength(), 0);
}

}  // namespace
}  // namespace torvane
