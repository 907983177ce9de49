/*
 * Checks how a session's IniAccess reads, lists, writes and deletes keys of its current INI file.
 * The fixture writes a small database text and opens a session on it; the tests then work through
 * that session's IniAccess, some after pointing it at another file. Writes are also checked for
 * their effect on the session: the mark that the database has changed and the place where the
 * memory search starts.
 */
#include "config/IniAccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SessionFixture.h"

namespace torvane {
namespace {

using namespace std::string_literals;
using testing_support::SessionFixture;

// googletest builds a new object for each test, so a test that writes or switches the file leaves
// nothing behind for the next one.
class IniAccessTest : public testing::Test {
 protected:
  IniAccessTest()
      : fixture(
            "[Values]\n"
            "plain=12.5\n"
            "described=Fe (III)|iron (3+)\n"
            "endsInBar=abc|\n"
            "startsWithBar=|only a description\n"
            "twoBars=a|b|c\n"
            "spaced = x |  y  \n"
            "long=" +
            std::string(600, 'v') +
            "\n"
            "[Empty]\n"
            "[Pair]\n"
            "Ca=1\nMg=2\n"
            "[Sub-Section]\n"
            "key=in the subsection\n") {}

  // The empty second argument means a section name without a second part. With two parts they are
  // joined by a hyphen, so "Sub" and "Section" read [Sub-Section].
  std::string Read(std::string_view key, std::string* description = nullptr) {
    return ini().ReadIniValue("Values", "", key, description);
  }
  IniAccess& ini() { return fixture.session->ini; }

  SessionFixture fixture;
};

// The first bar splits value from description, so a|b|c gives "a" and "b|c". The blank before a
// parenthesis is dropped on both sides, and the description loses its leading blanks while the
// value keeps the one before the bar.
TEST_F(IniAccessTest, ValueAndDescription) {
  const struct {
    const char* key;
    std::string value, description;
  } cases[] = {
      {"plain", "12.5", ""},
      {"PLAIN", "12.5", ""},
      {"described", "Fe(III)", "iron(3+)"},
      {"endsInBar", "abc", ""},
      {"startsWithBar", "", "only a description"},
      {"twoBars", "a", "b|c"},
      {"spaced", "x ", "y"},
      {"missing", "", ""},
  };
  for (const auto& c : cases) {
    // Starting from "stale" shows that the description is overwritten even when the key is missing
    // or has no bar.
    std::string description = "stale";
    EXPECT_EQ(Read(c.key, &description), c.value) << c.key;
    EXPECT_EQ(description, c.description) << c.key;
  }
  // The stored value has 600 characters; reading cuts it to 499.
  EXPECT_EQ(Read("long").size(), 499u);
  EXPECT_EQ(ini().ReadIniValue("Sub", "Section", "key"), "in the subsection");
}

TEST_F(IniAccessTest, MissingFileReadsEmpty) {
  ini().SetCurrentIniFile(fixture.directory.File("NOSUCH.INI"));
  EXPECT_EQ(Read("plain"), "");
  EXPECT_EQ(ini().ReadIniSection("Values"), "");
}

TEST_F(IniAccessTest, KeyListsAndTheirWalk) {
  EXPECT_EQ(ini().ReadIniSection("Pair"), "Ca\0Mg\0"s);
  // Each name ends with a NUL, and the extra one closes the list. The third call takes that last
  // NUL and returns an empty item, which is how a walk sees its end.
  std::string list = ini().ReadIniSection("Pair") + '\0';
  EXPECT_EQ(IniAccess::PopListItem(list), "Ca");
  EXPECT_EQ(IniAccess::PopListItem(list), "Mg");
  EXPECT_EQ(IniAccess::PopListItem(list), "");
  EXPECT_EQ(list, "");
  std::string empty = ini().ReadIniSection("Empty") + '\0';
  EXPECT_EQ(IniAccess::PopListItem(empty), "") << "an empty section yields no item";
  // Without a NUL nothing is removed, so a loop that waits for the list to become empty would not
  // end on such text.
  std::string noSeparator = "abc";
  EXPECT_EQ(IniAccess::PopListItem(noSeparator), "");
  EXPECT_EQ(noSeparator, "abc");
}

TEST_F(IniAccessTest, LongKeyListsAreCut) {
  std::string content = "[Many]\n";
  for (int i = 0; i < 4000; ++i)
    content += "key" + std::to_string(10000 + i) + "=1\n";
  fixture.directory.Write("BIG.INI", content);
  ini().SetCurrentIniFile(fixture.directory.File("BIG.INI"));
  const std::string list = ini().ReadIniSection("Many");
  // Each name takes 9 bytes with its NUL, so 4000 names would need 36000. The cut at 29998 falls
  // after 3333 whole names and one byte of the next, so the last item may be incomplete.
  EXPECT_EQ(list.size(), 29998u);
  EXPECT_EQ(list.substr(0, 9), "key10000"s + '\0');
}

TEST_F(IniAccessTest, WritesAndDeletes) {
  auto& memories = fixture.session->state.memories;
  memories.Add(1, "a", 0);
  memories.Add(2, "b", 0);
  ini().SetDatabaseChanged(false);
  EXPECT_TRUE(ini().WriteIniValue("Values", "", "plain", "13"));
  EXPECT_TRUE(ini().DatabaseChanged());
  // The write moved the search start to 2, the number of memories added above.
  EXPECT_EQ(memories.MemorySearchStart(), 2);
  EXPECT_EQ(Read("plain"), "13");
  EXPECT_TRUE(ini().WriteIniValue("New", "Sub", "k", "v|d"));
  EXPECT_EQ(ini().ReadIniValue("New", "Sub", "k"), "v");

  // A lone NUL as value deletes the key; as key and value together it deletes the whole section.
  const std::string separator(1, '\0');
  EXPECT_TRUE(ini().WriteIniValue("Values", "", "plain", separator));
  EXPECT_EQ(Read("plain"), "");
  EXPECT_EQ(Read("described"), "Fe(III)");
  EXPECT_TRUE(ini().WriteIniValue("Values", "", separator, separator));
  EXPECT_EQ(Read("described"), "");
  EXPECT_EQ(ini().ReadIniSection("Pair"), "Ca\0Mg\0"s) << "other sections stay";
}

// The line feed in the value would otherwise start a new [Permissions] section in the file. The
// refused write leaves the text alone but still marks the database as changed.
TEST_F(IniAccessTest, UnsafeWritesAreRefusedButStillCount) {
  ini().SetDatabaseChanged(false);
  EXPECT_FALSE(ini().WriteIniValue("Values", "", "plain", "1\n[Permissions]\nme=1"));
  EXPECT_TRUE(ini().DatabaseChanged());
  EXPECT_EQ(Read("plain"), "12.5");
  EXPECT_EQ(ini().ReadIniSection("Permissions"), "");
}

TEST_F(IniAccessTest, ScopedFileSwitchesBack) {
  const std::string main = ini().CurrentIniFile();
  {
    // OTHER.INI does not exist, so the key reads empty while the object lives; its destructor at
    // the end of the block restores the earlier file.
    ScopedIniFile other(ini(), fixture.directory.File("OTHER.INI"));
    EXPECT_EQ(Read("plain"), "");
  }
  EXPECT_EQ(ini().CurrentIniFile(), main);
}

}  // namespace
}  // namespace torvane
