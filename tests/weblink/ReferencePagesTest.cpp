// The reference pages: entries ordered by description then name, the tokens and labels of the
// radio buttons, the once-per-run Constants and Examples pages, the index, and escaping of
// contributed texts for the markup and for the script string.

#include "weblink/ReferencePages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/SessionFixture.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Each line under Constants and Examples names a subcategory whose entries stand in a section of
// their own as name=value|description. The M after Metals is a prefix: its entry Cu gets the token
// 63.5|<MCu> and the label Metals Cu, while Physical, which has none, uses the bare entry name.
// Beta repeats its name as its description, the case in which the label shows it only once.
constexpr const char* kMain =
    "[Options]\nQUICKURL=\n"
    "[Constants]\nPhysical=\nMetals=M\n"
    "[Constants-Physical]\nZed=1|A\nAlpha=2|B\nMid=3\nBeta=4|Beta\n"
    "[Constants-Metals]\nCu=63.5\n"
    "[Examples]\nBasics=\n"
    "[Examples-Basics]\nWater=H2O|molar mass of water\n";

// The first entry would close the script's string and call if its quote went through as it is, and
// its name and description carry tags. The second value ends in one backslash, which unescaped
// would swallow the quote that closes the string.
constexpr const char* kContributed =
    "[Contributed]\nTricky=|eve@example.org\n"
    "[Contributed-Tricky]\n<img>=');alert(\"x\");('|<b>d</b>\nback=a\\\n";

// Googletest builds this object anew for each test, so the session's once-per-run state does not
// carry over from one test to the next.
class ReferencePagesTest : public testing::Test {
 protected:
  ReferencePagesTest() : fixture(kMain, kContributed) {
    // Both templates must be in place before a page is written: the first is the head of the
    // constants page, the second the index, where the links replace %%refs%%.
    fixture.directory.Write("torvanes.ht_", "<HEAD>");
    fixture.directory.Write("torvane1.ht_", "<index>%%refs%%</index>");
  }
  ReferencePages& pages() { return fixture.session->pages; }
  std::string Read(const char* name) { return fixture.directory.Read(name); }
  bool Exists(const char* name) { return std::filesystem::exists(fixture.directory.File(name)); }
  void Remove(const char* name) { std::filesystem::remove(fixture.directory.File(name)); }

  testing_support::SessionFixture fixture;
};

// The file lists Zed, Alpha, Mid, Beta with the descriptions A, B, none and Beta. Sorted by
// description they become Mid, Zed, Alpha, Beta, the missing description first. The subcategories
// keep their order in the file, as sorting them would put Metals before Physical.
TEST_F(ReferencePagesTest, ConstantsPageOrdersByDescriptionThenName) {
  pages().WriteReferencePages();
  EXPECT_EQ(Read("torvanec.htm"),
            "<HEAD>\r\n"
            "<BODY><form NAME=\"FORM\"><input type=\"hidden\" name=\"SDO\" value=\"_\">\r\n"
            "<pre><a name=\"Physical\"><h4>Physical</h4></a>\r\n"
            "<INPUT type=\"radio\" name=\"rad\" onclick=\"sdo('3|Mid')\">Mid\r\n"
            "<INPUT type=\"radio\" name=\"rad\" onclick=\"sdo('1|Zed')\">Zed (A)\r\n"
            "<INPUT type=\"radio\" name=\"rad\" onclick=\"sdo('2|Alpha')\">Alpha (B)\r\n"
            "<INPUT type=\"radio\" name=\"rad\" onclick=\"sdo('4|Beta')\">Beta\r\n"
            "</pre>\r\n"
            "<pre><a name=\"Metals\"><h4>Metals</h4></a>\r\n"
            "<INPUT type=\"radio\" name=\"rad\" onclick=\"sdo('63.5|&lt;MCu&gt;')\">Metals Cu\r\n"
            "</pre>\r\n"
            "</form></body>\r\n");
  EXPECT_THAT(Read("torvanee.htm"),
              HasSubstr("onclick=\"sdo('H2O|_')\">Water (molar mass of water)\r\n"));
}

TEST_F(ReferencePagesTest, IndexLinksEverySubcategoryAndIsShown) {
  pages().WriteReferencePages();
  const std::string index =
      "<index><a name=\"Constants\"><H4>Constants</H4></a>\r\n"
      "<a href=\"torvanec.htm#Physical\" target=\"ZOLMT_list\">Physical</a><br>\r\n"
      "<a href=\"torvanec.htm#Metals\" target=\"ZOLMT_list\">Metals</a><br>\r\n"
      "<a name=\"Examples\"><H4>Examples</h4></a>\r\n"
      "<a href=\"torvanee.htm#Basics\" target=\"ZOLMT_list\">Basics</a><br>\r\n"
      "<a name=\"More\"><H4>Contributed Values</H4></a>\r\n"
      "<a href=\"torvanem.htm#Tricky\" target=\"ZOLMT_list\">Tricky</a><br>\r\n"
      "</index>\r\n";
  // The file has one line end more than the page that is shown, so both are compared with the same
  // string.
  EXPECT_EQ(Read("torvane1.htm"), index + "\r\n");
  ASSERT_EQ(fixture.platform.messages.size(), 1u);
  EXPECT_EQ(fixture.platform.messages[0].text, index);
  EXPECT_EQ(fixture.platform.messages[0].title, "Velquor");
}

TEST_F(ReferencePagesTest, ConstantsAndExamplesAreWrittenOncePerRun) {
  pages().WriteReferencePages();
  // Deleting the pages shows which ones the second call writes, since a page left in place would
  // look the same either way.
  for (const char* page : {"torvanec.htm", "torvanee.htm", "torvanem.htm", "torvane1.htm"}) {
    Remove(page);
  }
  pages().WriteReferencePages();
  EXPECT_FALSE(Exists("torvanec.htm"));
  EXPECT_FALSE(Exists("torvanee.htm"));
  EXPECT_TRUE(Exists("torvanem.htm"));
  EXPECT_THAT(Read("torvane1.htm"), HasSubstr("torvanec.htm#Metals"));  // from the cache
}

TEST_F(ReferencePagesTest, QuietModeShowsNothingButQuickUrlStillStarts) {
  fixture.session->options.QuickUrl = "browser --new-tab page";
  fixture.session->flags.QuietMode = true;
  pages().WriteReferencePages();
  EXPECT_TRUE(fixture.platform.messages.empty());
  EXPECT_THAT(fixture.platform.started, ElementsAre("browser --new-tab page"));
}

// The pages sort as the window's sorted list does, without using it.
TEST_F(ReferencePagesTest, WritingThePagesLeavesTheWindowsListAlone) {
  // With one item put in beforehand, a list that was cleared and a list that was added to both
  // show in the count.
  fixture.window.sideList().AddItem("shown before");
  pages().WriteReferencePages();
  EXPECT_EQ(fixture.window.sideList().ListCount(), 1);
}

// The onclick attributes of a page, as the browser reads them (entities decoded).
std::vector<std::string> ClickHandlers(const std::string& page) {
  std::vector<std::string> handlers;
  // A raw double quote inside a value would end the match early, and the handler cut off there
  // then fails the pattern in ScriptArgument.
  const std::regex attribute("onclick=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), attribute);
       it != std::sregex_iterator(); ++it) {
    std::string text = (*it)[1];
    // The ampersand must come last: decoded first, an escaped ampersand followed by lt; would form
    // a new entity and be decoded twice.
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"},
                                            {"&gt;", ">"},
                                            {"&quot;", "\""},
                                            {"&#39;", "'"},
                                            {"&amp;", "&"}}) {
      for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
        text.replace(at, std::string(entity).size(), character);
      }
    }
    handlers.push_back(text);
  }
  return handlers;
}

// The argument of sdo('...') when the handler is exactly one call with one string, else "!".
std::string ScriptArgument(const std::string& handler) {
  // Within the string a quote or a backslash is accepted only behind a backslash, so an unescaped
  // quote ends the string and anything but the closing bracket after it fails the match.
  static const std::regex call(R"(^sdo\('((?:[^'\\]|\\.)*)'\)$)");
  std::smatch match;
  if (!std::regex_match(handler, match, call)) return "!";
  std::string value;
  const std::string quoted = match[1];
  // The pattern leaves no backslash alone at the end, so the step to the character behind it stays
  // inside the text.
  for (std::size_t i = 0; i < quoted.size(); ++i)
    value += quoted[i] == '\\' ? quoted[++i] : quoted[i];
  return value;
}

TEST_F(ReferencePagesTest, ContributedTextsCannotBreakOutOfTheMarkupOrTheScript) {
  pages().WriteReferencePages();
  const std::string page = Read("torvanem.htm");
  EXPECT_THAT(page, Not(HasSubstr("<img")));
  EXPECT_THAT(page, Not(HasSubstr("<b>")));
  // The absence of raw tags would also hold for a page that lost the entry, so its escaped label
  // is looked for as well.
  EXPECT_THAT(page, HasSubstr("&lt;img&gt; (&lt;b&gt;d&lt;/b&gt;)\r\n"));
  std::vector<std::string> arguments;
  for (const std::string& handler : ClickHandlers(page))
    arguments.push_back(ScriptArgument(handler));
  // The entry without a description comes first. Both must decode to value|name unchanged, and a
  // handler that is more than one call would appear here as an exclamation mark.
  EXPECT_THAT(arguments, ElementsAre("a\\|back", "');alert(\"x\");('|<img>"));
}

TEST_F(ReferencePagesTest, MissingPagesAreWrittenQuietlyOnce) {
  fixture.session->options.QuickUrl = "browser";
  pages().WriteMissingPages();
  for (const char* page : {"torvanec.htm", "torvanee.htm", "torvanem.htm", "torvane1.htm"}) {
    EXPECT_TRUE(Exists(page)) << page;
    // The marker text tells a page that is kept from one that is written again with the same
    // content.
    fixture.directory.Write(page, "old");
  }
  EXPECT_TRUE(fixture.platform.messages.empty());
  EXPECT_TRUE(fixture.platform.started.empty());
  pages().WriteMissingPages();
  EXPECT_EQ(Read("torvanem.htm"), "old");
  Remove("torvanem.htm");
  pages().WriteMissingPages();
  EXPECT_THAT(Read("torvanem.htm"), HasSubstr("Tricky"));
  EXPECT_EQ(Read("torvanec.htm"), "old");
}

TEST_F(ReferencePagesTest, MissingTemplatesGiveHeadlessPagesAndAnEmptyIndex) {
  // An absent head counts as empty text, but the line end after it is still written. The index has
  // no place left for its links, so only the file's last line end remains.
  Remove("torvanes.ht_");
  Remove("torvane1.ht_");
  pages().WriteReferencePages();
  EXPECT_THAT(Read("torvanec.htm"), testing::StartsWith("\r\n<BODY>"));
  EXPECT_EQ(Read("torvane1.htm"), "\r\n");
}

TEST_F(ReferencePagesTest, HtmlModeWritesThePagesAtStart) {
  EXPECT_FALSE(fixture.session->Start("HTML"));
  ASSERT_TRUE(Exists("torvane1.htm"));
  // The index page is shown once (besides the note that this database has no atomic weights).
  std::string index = Read("torvane1.htm");
  index.resize(index.size() - 2);  // the file ends with a line end the page does not have
  EXPECT_THAT(fixture.platform.MessageTexts(), testing::Contains(index).Times(1));
}

}  // namespace
}  // namespace torvane
