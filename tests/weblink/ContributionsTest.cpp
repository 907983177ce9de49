// Contributions through the request link's seam: the checks and their messages, the ownership
// and prefix rules, the records, listing and password change, and the rebuild after a change;
// each with its work off the state thread done at once and held until let run.

#include "weblink/Contributions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "forms/InMemoryControls.h"
#include "weblink/ContributionFixture.h"
#include "weblink/PasswordHash.h"

namespace torvane {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing_support::ContributionAnswer;
using testing_support::ContributionFixture;
using testing_support::ContributionForm;
using testing_support::Executor;
using testing_support::NameOf;

constexpr const char* kSuccess = "SUCCESS!";

// Used for the parameterised suite and, directly, by the message table, so both ways of running
// the work must give the same answers.
constexpr Executor kExecutors[] = {Executor::Immediate, Executor::Held};

// Each test gets its own fixture and database, with the clock set to a fixed local time so that
// the stamps in the stored records can be compared as exact text.
class ContributionsTest : public testing::TestWithParam<Executor> {
 protected:
  // The tm fields count years from 1900 and months from zero, so month 2 is March and the records
  // show 03-04-2026 05:06:07. The value -1 for tm_isdst lets mktime work out daylight saving,
  // which keeps the local hour at 5 in any time zone the test runs in.
  ContributionsTest() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    fixture.platform.now = std::chrono::system_clock::from_time_t(std::mktime(&local));
  }

  ContributionAnswer Send(const ContributionForm& form) { return fixture.Send(form); }

  // A form of user bob, who is registered by his first request.
  static ContributionForm Bob(ContributionForm form = {}) {
    // Only the identity is replaced. Type, prefix and lines of the form passed in stay as they
    // are, so a test can set them before or after the call.
    form.user = "bob@example.org";
    form.name = "Bob Jones";
    form.pass = "secret-bob";
    return form;
  }

  // Built by its initializer before the constructor body runs, which is why the body can already
  // set the platform clock.
  ContributionFixture fixture{GetParam()};
};

// Runs every TEST_P of the suite once for each executor, with the executor's name in the test name
// so that a failure shows which one was in use.
INSTANTIATE_TEST_SUITE_P(Executors, ContributionsTest, testing::ValuesIn(kExecutors),
                         testing_support::ExecutorName);

// Changes one field of a form, chosen by a member pointer, so that a table row can be written as
// one expression. Calls nest for two changes: the row with Metals first sets the prefix to M, then
// the type on the form that comes back. Passing nullopt stands for a field the request does not
// carry at all, as opposed to an empty one.
ContributionForm With(std::optional<std::string> ContributionForm::*field,
                      std::optional<std::string> value, ContributionForm form = {}) {
  form.*field = std::move(value);
  return form;
}

// Every refusal of the messages table, each from a fresh database.
TEST(ContributionMessages, EachSituationGivesItsText) {
  // The report flag says whether the answer's mess must hold text. It is true for the rows refused
  // while the lines are being walked, since the walk has begun its report by then, and false for
  // those refused earlier.
  struct Case {
    const char* what;
    ContributionForm form;
    const char* err;
    bool report;
  };
  // Must stay a named string that lives as long as the table, because the rows keep only the
  // pointer from c_str.
  const std::string incomplete =
      "Name/User/Password information is not complete. Make sure you use your full email "
      "address, with an &#39;@&#39; sign.";
  const Case cases[] = {
      {"GO missing", With(&ContributionForm::go, std::nullopt),
       "Transmission difficulties. Try sending less data.", false},
      {"no @", With(&ContributionForm::user, "ann.example.org"), incomplete.c_str(), false},
      {"user of 9 characters", With(&ContributionForm::user, "a@b.co.uk"), incomplete.c_str(),
       false},
      {"no password", With(&ContributionForm::pass, std::nullopt), incomplete.c_str(), false},
      {"no full name", With(&ContributionForm::name, ""), incomplete.c_str(), false},
      {"type missing", With(&ContributionForm::type, std::nullopt), "Category type is missing",
       false},
      {"wrong prefix claimed",
       With(&ContributionForm::type, "Metals", With(&ContributionForm::pre, "M")),
       "Prefix for type Contributed-Metals must be &#39;MX&#39;", false},
      {"prefix of a prefix-less category",
       With(&ContributionForm::type, "Misc", With(&ContributionForm::pre, "Q")),
       "Prefix for type Contributed-Misc must be &#39;none&#39;", false},
      {"a constant", With(&ContributionForm::modify, "R=1"), "&lt;R&gt; is a reserved definition",
       true},
      {"an example", With(&ContributionForm::modify, "water=1"),
       "&lt;water&gt; is a reserved definition", true},
      {"another user's name",
       With(&ContributionForm::type, "Misc", With(&ContributionForm::modify, "MASS=1")),
       "permission denied for Misc:MASS", true},
  };
  for (const Executor executor : kExecutors) {
    for (const Case& c : cases) {
      // A new fixture for each row and executor keeps a user or category stored by one row from
      // affecting the next.
      ContributionFixture fixture(executor);
      const ContributionAnswer answer = fixture.Send(c.form);
      EXPECT_EQ(answer.err, c.err) << c.what << ", " << NameOf(executor);
      EXPECT_EQ(!answer.mess.empty(), c.report)
          << c.what << ", " << NameOf(executor) << ": " << answer.mess;
    }
  }
}

TEST(ContributionMessages, RefusedBeforeThePasswordLeavesBothFilesUntouched) {
  ContributionFixture fixture;
  const std::string contributed = fixture.directory.Read("TORVANEC.INI");
  fixture.Send(With(&ContributionForm::go, std::nullopt));
  fixture.Send(With(&ContributionForm::user, "nobody"));
  // The password file is first created when a user registers, so its absence shows that neither
  // request got that far.
  EXPECT_FALSE(std::filesystem::exists(fixture.directory.File("TORVANEP.INI")));
  EXPECT_EQ(fixture.directory.Read("TORVANEC.INI"), contributed);
}

TEST_P(ContributionsTest, WrongPasswordIsRefusedAndChangesNothing) {
  // The first request registers ann with the default password. Without it the wrong password below
  // would simply be taken as that of a new user.
  ASSERT_EQ(Send({}).err, kSuccess);
  const std::string passwords = fixture.directory.Read("TORVANEP.INI");
  ContributionForm form;
  form.pass = "guess";
  form.modify = "N2=28";
  const ContributionAnswer answer = Send(form);
  EXPECT_EQ(answer.err, "Invalid password for ann@example.org");
  EXPECT_EQ(answer.mess, "");
  EXPECT_EQ(fixture.directory.Read("TORVANEP.INI"), passwords);
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "N2"), std::nullopt);
}

TEST_P(ContributionsTest, NewUserRegistersAndStoresWithRecords) {
  ContributionForm form;
  form.modify = "N2=28.0134\r\nO2=31.998";
  const ContributionAnswer answer = Send(form);
  EXPECT_EQ(answer.err, kSuccess);
  EXPECT_EQ(answer.mess, "[Contributed-Gases] &lt;...&gt;\r\nN2=28.0134\r\nO2=31.998\r\n");
  // The category entry holds the prefix, a bar and the owner's address. Here the prefix is empty,
  // so the entry starts with the bar, and ann becomes owner by being the first to use the
  // category.
  EXPECT_EQ(fixture.Contributed("Contributed", "Gases"), "|ann@example.org");
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "N2"), "28.0134");
  // A record lies in the contributor's own section under type:name. It holds the value, an
  // apostrophe, the full name and the time of storing.
  EXPECT_EQ(fixture.Password("ann@example.org", "Gases:N2"),
            "28.0134'Ann Smith 03-04-2026 05:06:07");
  EXPECT_EQ(fixture.Password("ann@example.org", "Gases:O2"),
            "31.998'Ann Smith 03-04-2026 05:06:07");
  // The password itself is never compared here, only the start of its stored form, which names the
  // hash algorithm. The rest varies with the salt.
  EXPECT_THAT(fixture.Password("Permissions", "ann@example.org").value_or(""),
              StartsWith("$argon2id$"));
}

TEST_P(ContributionsTest, PasswordChange) {
  ASSERT_EQ(Send({}).err, kSuccess);
  ContributionForm change;
  // The text before the equals sign is the current password and the text after it the new one.
  change.pass = "secret-ann=new-secret";
  change.modify = "N2=28";
  EXPECT_EQ(Send(change).err, kSuccess);  // a storing request changes the password too
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "N2"), "28");
  EXPECT_EQ(Send({}).err, "Invalid password for ann@example.org");

  struct Case {
    const char* pass;
    const char* report;
  };
  // The rows run in order against the password set above. Giving it alone, or the same one on both
  // sides, passes the check but changes nothing; the last row replaces it. All three count as
  // success, and only the report tells them apart.
  for (const Case& c : {Case{"new-secret", "Password was NOT changed"},
                        Case{"new-secret=new-secret", "Password was NOT changed"},
                        Case{"new-secret=third-secret", "OK--password changed"}}) {
    ContributionForm form;
    form.pass = c.pass;
    form.go = "Just Change My Password";
    const ContributionAnswer answer = Send(form);
    EXPECT_EQ(answer.err, kSuccess) << c.pass;
    EXPECT_EQ(answer.mess, c.report) << c.pass;
  }
  // Proves that the reported change took effect, by logging in with the new password alone.
  ContributionForm form;
  form.pass = "third-secret";
  EXPECT_EQ(Send(form).err, kSuccess);
}

TEST_P(ContributionsTest, TypeInAnyLetterCaseIsTheSameCategory) {
  ContributionForm form;
  form.type = "mISC";
  form.modify = "volume=3";
  EXPECT_EQ(Send(form).err, kSuccess);
  // The value lands in the existing section Contributed-Misc instead of opening a second one
  // spelled mISC.
  EXPECT_EQ(fixture.Contributed("Contributed-Misc", "volume"), "3");
  EXPECT_EQ(fixture.Contributed("Contributed", "Misc"), "|owner@example.org");  // owner kept
  // Two characters are enough here: the value 3 and the apostrophe that ends it in the record.
  EXPECT_EQ(fixture.Password("ann@example.org", "Misc:volume").value_or("").substr(0, 2), "3'");
}

TEST_P(ContributionsTest, PrefixNoneOnANewCategory) {
  ContributionForm form;
  form.type = "liquids";
  form.modify = "H2O=18";
  EXPECT_EQ(Send(form).err, kSuccess);
  // A new category is stored with a capital first letter, so liquids becomes Liquids, and with
  // nothing before the bar when it has no prefix.
  EXPECT_EQ(fixture.Contributed("Contributed", "Liquids"), "|ann@example.org");
  // The second request meets the category as an existing one, so the same prefix field must now
  // agree with what the first request stored.
  form.modify = "EtOH=46";
  EXPECT_EQ(Send(form).err, kSuccess);
  EXPECT_EQ(fixture.Contributed("Contributed-Liquids", "EtOH"), "46");
}

TEST_P(ContributionsTest, SecondUserAddsButChangesNeitherPrefixNorOthersNames) {
  ContributionForm ann;
  ann.type = "Salts";
  ann.pre = "S";
  ann.modify = "NaCl=58.44";
  // Ann is the first to use Salts, which makes her its owner and S its prefix. The rest of the
  // test depends on both.
  ASSERT_EQ(Send(ann).err, kSuccess);

  ContributionForm bob = Bob();
  bob.type = "Salts";
  bob.pre = "S";
  bob.modify = "KCl=74.55";
  EXPECT_EQ(Send(bob).err, kSuccess);
  EXPECT_EQ(fixture.Contributed("Contributed-Salts", "KCl"), "74.55");

  // The form old=new asks for the prefix to be changed from S to T. Only the category's owner may
  // do so; for bob the answer is the same as for a wrong prefix, and the stored entry keeps S.
  bob.pre = "S=T";
  bob.modify = "KBr=119";
  EXPECT_EQ(Send(bob).err, "Prefix for type Contributed-Salts must be &#39;S&#39;");
  EXPECT_EQ(fixture.Contributed("Contributed", "Salts"), "S|ann@example.org");

  bob.pre = "S";
  // The name belongs to ann, so bob may neither overwrite the value nor delete it with an empty
  // one.
  for (const char* line : {"NaCl=1", "NaCl="}) {
    bob.modify = line;
    EXPECT_EQ(Send(bob).err, "permission denied for Salts:NaCl") << line;
  }
  EXPECT_EQ(fixture.Contributed("Contributed-Salts", "NaCl"), "58.44");

  ann.pre = "S=T";  // the owner may
  ann.modify = "NaBr=102.9";
  EXPECT_EQ(Send(ann).err, kSuccess);
  EXPECT_EQ(fixture.Contributed("Contributed", "Salts"), "T|ann@example.org");
}

TEST_P(ContributionsTest, BlankAfterTheEqualsSignIsKeptAndEchoed) {
  ContributionForm form;
  // The blank before the equals sign is dropped with the name's end, while the one after it
  // belongs to the value: the input a = 5 becomes a= 5.
  form.modify = "a = 5";
  const ContributionAnswer answer = Send(form);
  EXPECT_EQ(answer.mess, "[Contributed-Gases] &lt;...&gt;\r\na= 5\r\n");
  // Checked in the raw file, because reading the entry back as below drops the blank and would not
  // show whether it had been stored.
  EXPECT_THAT(fixture.directory.Read("TORVANEC.INI"), HasSubstr("a= 5"));
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "a"), "5");
  EXPECT_EQ(fixture.Password("ann@example.org", "Gases:a"), "5'Ann Smith 03-04-2026 05:06:07");
}

TEST_P(ContributionsTest, ReservedDefinitionStopsTheWalkAndKeepsEarlierLines) {
  ContributionForm form;
  form.pre = "M";
  form.type = "Alloys";
  // Names are checked with the prefix in front. MBrass is free and gets stored, FE turns into the
  // reserved MFE and ends the walk, and Bronze is never reached although it would follow. The
  // answer is therefore an error together with a report of the one line already taken.
  form.modify = "Brass=8.5\r\nFE=1\r\nBronze=8.8";
  const ContributionAnswer answer = Send(form);
  EXPECT_EQ(answer.err, "&lt;MFE&gt; is a reserved definition");
  EXPECT_EQ(answer.mess, "[Contributed-Alloys] &lt;M...&gt;\r\nBrass=8.5\r\n");
  EXPECT_EQ(fixture.Contributed("Contributed-Alloys", "Brass"), "8.5");
  EXPECT_TRUE(fixture.Password("ann@example.org", "Alloys:Brass").has_value());
  EXPECT_EQ(fixture.Contributed("Contributed-Alloys", "Bronze"), std::nullopt);
}

TEST_P(ContributionsTest, BlankLinesBetweenEntriesAndLinesWithoutEquals) {
  ContributionForm form;
  // Empty lines are passed over without a word, whereas a line with text but no equals sign is
  // named in the report and then skipped. Neither stops the walk, so Ne after them is stored, and
  // the line break at the very end adds nothing.
  form.modify = "Ar=39.95\r\n\r\n\r\njust a note\r\nNe=20.18\r\n";
  const ContributionAnswer answer = Send(form);
  EXPECT_EQ(answer.err, kSuccess);
  EXPECT_EQ(answer.mess,
            "[Contributed-Gases] &lt;...&gt;\r\nAr=39.95\r\n"
            "ignoring line (no &#39;=&#39; sign): just a note\r\nNe=20.18\r\n");
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "Ne"), "20.18");
}

TEST_P(ContributionsTest, DeletionFreesTheName) {
  ContributionForm ann;
  ann.modify = "Kr=83.8";
  ASSERT_EQ(Send(ann).err, kSuccess);
  // An empty value after the equals sign deletes the entry.
  ann.modify = "Kr=";
  EXPECT_EQ(Send(ann).err, kSuccess);
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "Kr"), std::nullopt);
  // The record has to go together with the value, since a name left in ann's records would still
  // count as hers. With both gone, bob can take the name below.
  EXPECT_EQ(fixture.Password("ann@example.org", "Gases:Kr"), std::nullopt);
  ContributionForm bob = Bob();
  bob.modify = "Kr=83.798";
  EXPECT_EQ(Send(bob).err, kSuccess);
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "Kr"), "83.798");
}

TEST_P(ContributionsTest, ListingShowsTheRecordsEscaped) {
  ContributionForm form;
  form.go = "List My Contributions";
  ContributionAnswer answer = Send(form);
  // Having nothing to list is reported through err, but the heading and an empty list still come
  // in mess. This request also registers ann.
  EXPECT_EQ(answer.err, "You have no contributions to date");
  EXPECT_EQ(answer.mess, "Contributions of ann@example.org to date include:<p><pre></pre>");

  ContributionForm store;
  // The value with a less-than sign shows that the list is escaped for HTML, as is the apostrophe
  // between each value and the full name.
  store.modify = "Xe=131.29\r\nlt=a<b";
  ASSERT_EQ(Send(store).err, kSuccess);
  answer = Send(form);
  EXPECT_EQ(answer.err, kSuccess);
  EXPECT_EQ(answer.mess,
            "Contributions of ann@example.org to date include:<p><pre>"
            "Gases:Xe=131.29&#39;Ann Smith 03-04-2026 05:06:07\r\n"
            "Gases:lt=a&lt;b&#39;Ann Smith 03-04-2026 05:06:07\r\n</pre>");
}

TEST_P(ContributionsTest, AChangeRebuildsMenusAndPagesQuietly) {
  ContributionForm form;
  form.modify = "He=4.0026";
  EXPECT_EQ(Send(form).err, kSuccess);
  auto& menu = fixture.window.contributedMenu();
  // The new category Gases comes last in the menu, at index 3.
  ASSERT_EQ(menu.Indexes(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(menu.Item(3).Caption(), "Gases");
  // The page's link carries the value and the name, joined by a bar, and shows the name as its
  // text.
  EXPECT_THAT(fixture.directory.Read("torvanem.htm"), HasSubstr("sdo('4.0026|He')\">He"));
  EXPECT_TRUE(fixture.platform.messages.empty());
  // A rebuild works on the same session that calculations use. Afterwards quiet mode must be off
  // again and the main INI file current, or later work would run with the rebuild's settings. No
  // message may have been shown on the way.
  EXPECT_FALSE(fixture.session->flags.QuietMode);
  EXPECT_EQ(fixture.session->ini.CurrentIniFile(), fixture.session->files.mainIniFile);
  EXPECT_EQ(fixture.session->lists.ListCategory(), "Contributed");
  EXPECT_EQ(fixture.session->lists.ListSubcategory(), "Gases");
  EXPECT_FALSE(fixture.window.sideList().Visible());
}

TEST_P(ContributionsTest, NoRebuildWithoutAChange) {
  ContributionForm form;
  form.go = "List My Contributions";
  Send(form);
  // The page is written by the rebuild, so in a fresh directory its absence shows that a mere
  // listing did not trigger one.
  EXPECT_FALSE(std::filesystem::exists(fixture.directory.File("torvanem.htm")));
}

// Mends.

TEST(ContributionInput, TextsThatWouldRewriteOtherLinesAreRefusedBeforeAnyWrite) {
  struct Case {
    ContributionForm form;
    const char* err;
  };
  auto modify = [](const char* text) { return With(&ContributionForm::modify, text); };
  // These characters have a meaning in the stored files: brackets mark a section, the equals sign
  // ends a key, a semicolon starts a comment, a colon parts type and name in a record's key, and a
  // bar parts prefix and owner. A line break would begin another entry. Rows with ok=1 in front
  // also show that a good line before the bad one is not stored. Lines are split at CR LF, so the
  // lone LF in v's value stays inside it and is refused there.
  const Case cases[] = {
      {With(&ContributionForm::user, "ann]@example.org"),
       "The user may not contain line breaks or the characters [ ] = and may not begin with ;"},
      {With(&ContributionForm::user, "ann@example.org\nx"),
       "The user may not contain line breaks or the characters [ ] = and may not begin with ;"},
      {With(&ContributionForm::name, "Ann\n[Permissions]"),
       "The full name may not contain line breaks"},
      {With(&ContributionForm::type, "Gases]"),
       "The category type may not contain line breaks or the characters [ ] = : and may not "
       "begin with ;"},
      {With(&ContributionForm::type, "Misc:x"),
       "The category type may not contain line breaks or the characters [ ] = : and may not "
       "begin with ;"},
      {With(&ContributionForm::pre, "X|eve@example.org"),
       "The prefix may not contain line breaks or the characters [ ] = |"},
      {With(&ContributionForm::pre, "none=A|eve@example.org"),
       "The prefix may not contain line breaks or the characters [ ] = |"},
      {modify("ok=1\r\n[Permissions]x=1"),
       "The name [Permissions]x may not contain line breaks or the characters [ ] and may not "
       "begin with ;"},
      {modify("ok=1\r\nv=1\nvictim@example.org=hijacked"),
       "The value of v may not contain line breaks"},
      {modify("ok=1\r\n=5"), "The line =5 has no name before its &#39;=&#39; sign"},
  };
  for (const Case& c : cases) {
    ContributionFixture fixture;
    const std::string contributed = fixture.directory.Read("TORVANEC.INI");
    EXPECT_EQ(fixture.Send(c.form).err, c.err);
    // Not even the registration may be written: the user is new in every row, and still no
    // password file appears.
    EXPECT_FALSE(std::filesystem::exists(fixture.directory.File("TORVANEP.INI"))) << c.err;
    EXPECT_EQ(fixture.directory.Read("TORVANEC.INI"), contributed) << c.err;
  }
}

TEST(ContributionInput, StructuralCharactersOnlyMatterWhereTheyAreWritten) {
  ContributionFixture fixture;
  ContributionForm form;
  // The same kind of type is refused in the test above, where it would become part of a section
  // name and a record key. A request that only changes the password writes no type.
  form.type = "Odd:type]";
  form.go = "Just Change My Password";
  EXPECT_EQ(fixture.Send(form).err, kSuccess);  // the type is not written
}

TEST_P(ContributionsTest, AReportShowsUserTextAsText) {
  ContributionForm form;
  // Asks for the prefix to change from none to a piece of HTML. The prefix, the names and the
  // values all appear in the report, so each has to be escaped there.
  form.pre = "none=<i>";
  form.modify = "<b>x</b>=<script>alert(1)</script>\r\n<img src=x onerror=alert(1)>";
  const ContributionAnswer answer = Send(form);
  EXPECT_EQ(answer.err, kSuccess);
  EXPECT_THAT(answer.mess, Not(HasSubstr("<")));
  EXPECT_THAT(answer.mess, HasSubstr("&lt;b&gt;x&lt;/b&gt;=&lt;script&gt;alert(1)&lt;/script&gt;"));
  EXPECT_THAT(answer.mess, HasSubstr("[Contributed-Gases] &lt;&lt;i&gt;...&gt;"));

  ContributionForm intruder;
  intruder.pass = "wrong";
  intruder.user = "ann@example.org";
  // Ann was registered by the request above, so the wrong password is refused and her address
  // comes back in the message.
  EXPECT_EQ(Send(intruder).err, "Invalid password for ann@example.org");
  intruder.user = "<i>x</i>@example.org";
  Send(intruder);  // registers
  // The address with the tags was registered with the password wrong, so other is now the invalid
  // one, and the message must show the address escaped.
  intruder.pass = "other";
  EXPECT_EQ(Send(intruder).err, "Invalid password for &lt;i&gt;x&lt;/i&gt;@example.org");
}

TEST_P(ContributionsTest, AChangedPrefixIsCheckedForReservedNamesToo) {
  ContributionForm form;
  form.type = "Ores";
  form.pre = "Q";
  form.modify = "FE=1";
  ASSERT_EQ(Send(form).err, kSuccess);  // QFE is free
  // The lines still hold FE=1, which was accepted as QFE a moment ago. Checking it against the old
  // prefix would let MFE through, so the new prefix has to be used.
  form.pre = "Q=M";
  const ContributionAnswer answer = Send(form);
  EXPECT_EQ(answer.err, "&lt;MFE&gt; is a reserved definition");
}

TEST_P(ContributionsTest, ReservedNamesAreFoundInAnyLetterCase) {
  ContributionForm form;
  form.modify = "na=1";
  // Upper and lower case count as equal in the comparison, but the message repeats the name as the
  // user typed it, here and for the prefixed mfe below.
  EXPECT_EQ(Send(form).err, "&lt;na&gt; is a reserved definition");
  form.type = "Ores";
  form.pre = "m";
  form.modify = "fe=1";
  EXPECT_EQ(Send(form).err, "&lt;mfe&gt; is a reserved definition");
}

TEST_P(ContributionsTest, FailedWritesAreReported) {
  // A folder where a file should be cannot be read or replaced, whoever runs the test.
  std::filesystem::remove(fixture.directory.File("TORVANEC.INI"));
  std::filesystem::create_directory(fixture.directory.File("TORVANEC.INI"));
  ContributionForm form;
  form.modify = "N2=28";
  EXPECT_EQ(Send(form).err,
            "The values could not be stored: the files could not be written; nothing was stored");
  // The values could not be stored, so no record of them may remain either.
  EXPECT_EQ(fixture.Password("ann@example.org", "Gases:N2"), std::nullopt);

  // remove merely returns false when there is nothing to remove, so this works whether or not the
  // first request left a password file.
  std::filesystem::remove(fixture.directory.File("TORVANEP.INI"));
  std::filesystem::create_directory(fixture.directory.File("TORVANEP.INI"));
  // Bob is new, so his registration is the first thing that needs the password file, and the
  // message names that file.
  EXPECT_EQ(Send(Bob()).err, "The password file could not be written; nothing was changed");
}

TEST_P(ContributionsTest, AValueThatCannotBeWrittenTakesItsRecordBack) {
  ContributionForm form;
  form.type = "Misc";
  form.modify = "N2=28";
  // This first request must succeed, as its record of N2 is what the failed request afterwards has
  // to leave alone.
  ASSERT_EQ(Send(form).err, kSuccess);
  std::filesystem::remove(fixture.directory.File("TORVANEC.INI"));
  std::filesystem::create_directory(fixture.directory.File("TORVANEC.INI"));
  form.modify = "O2=32";
  EXPECT_EQ(Send(form).err,
            "The values could not be stored: the files could not be written; nothing was stored");
  // Only the failed request is undone: the record of O2 is gone and the earlier one of N2 stays.
  EXPECT_EQ(fixture.Password("ann@example.org", "Misc:O2"), std::nullopt);
  EXPECT_TRUE(fixture.Password("ann@example.org", "Misc:N2").has_value());
}

TEST_P(ContributionsTest, MultiLineTextOfAFormArrivesWhole) {
  ContributionForm form;
  form.modify = "A1=1\r\nA2=2\r\nA3=3";
  const std::string raw = testing_support::RawRequest(form);
  // Makes sure that the request really carries its line breaks and equals signs percent-encoded,
  // so that the success below also covers their decoding.
  ASSERT_THAT(raw, HasSubstr("A1%3D1%0D%0AA2%3D2%0D%0AA3%3D3"));
  EXPECT_EQ(Send(form).err, kSuccess);
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "A3"), "3");
}

// The bounds of what one request, one user and one file may hold: beyond them nothing is
// stored and the answer says why; a request that takes as much as it adds, or only deletes,
// stays within them.
TEST_P(ContributionsTest, BoundsOfARequestAUserAndAFile) {
  // Bounds small enough to be reached with a few short lines. Limits not set here keep their
  // defaults.
  ContributionLimits limits;
  limits.linesPerRequest = 4;
  limits.valuesPerUser = 3;
  limits.contributedBytes = 400;
  fixture.contributions().SetLimits(limits);
  struct Case {
    const char* name;
    std::string modify;
    std::string err;
    std::vector<std::string> stored;  // names of Contributed-Gases after it
  };
  const std::string tooManyLines = "Send at most 4 lines in one contribution; nothing was changed";
  const std::string tooManyValues =
      "A contributor may keep at most 3 values; delete some first. Nothing was stored";
  const std::string fileFull =
      "The contributed values have reached the size this server allows; nothing was stored";
  // The rows build on one another in a single database, so their order matters. The values per
  // user are counted as they would be after the whole request: A out and D in stays at 3, and E
  // added and deleted adds none. B and b are one name. The lines x and y store nothing but still
  // count towards the limit of 4. The 400 nines alone use up the 400 bytes allowed.
  const Case cases[] = {
      {"three values", "A=1\r\nB=2\r\nC=3", kSuccess, {"A", "B", "C"}},
      {"a fourth value", "D=4", tooManyValues, {"A", "B", "C"}},
      {"one out, one in", "A=\r\nD=4", kSuccess, {"B", "C", "D"}},
      {"replacing is no new value", "B=20\r\nb=21", kSuccess, {"B", "C", "D"}},
      {"added and deleted in one", "E=5\r\nE=", kSuccess, {"B", "C", "D"}},
      {"five lines", "B=1\r\nC=1\r\nD=1\r\nx\r\ny", tooManyLines, {"B", "C", "D"}},
      {"a value too long for the file", "B=" + std::string(400, '9'), fileFull, {"B", "C", "D"}},
      {"deleting in a full file", "B=", kSuccess, {"C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContributionForm form;
    form.modify = c.modify;
    EXPECT_EQ(Send(form).err, c.err);
    // Values and records are checked for every name, so that a refused request is seen to leave
    // both files alone and in agreement with each other.
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      const bool expected = std::find(c.stored.begin(), c.stored.end(), name) != c.stored.end();
      EXPECT_EQ(fixture.Contributed("Contributed-Gases", name).has_value(), expected) << name;
      EXPECT_EQ(fixture.Password("ann@example.org", std::string("Gases:") + name).has_value(),
                expected)
          << name;
    }
  }
  EXPECT_EQ(fixture.Contributed("Contributed-Gases", "B"), std::nullopt);
}

// A full password file takes no new user; a known one still changes his password.
TEST_P(ContributionsTest, AFullPasswordFileRegistersNoOne) {
  ContributionForm ann;
  ann.modify = "A=1";
  ASSERT_EQ(Send(ann).err, kSuccess);
  ContributionLimits limits;
  // Taken after ann has registered, so the bound equals the file's present size and any further
  // user would exceed it.
  limits.passwordBytes = std::filesystem::file_size(fixture.directory.File("TORVANEP.INI"));
  fixture.contributions().SetLimits(limits);
  EXPECT_EQ(Send(Bob()).err,
            "This server takes no more contributors at present; nothing was changed");
  EXPECT_EQ(fixture.Password("Permissions", "bob@example.org"), std::nullopt);
  // With no lines to store, the request changes the password only.
  ann.modify = std::nullopt;
  ann.go = "Just Change My Password";
  ann.pass = "secret-ann=another-secret";
  EXPECT_EQ(Send(ann).err, kSuccess);
}

// A visitor's contribution rebuilds the pages but starts no program.
TEST_P(ContributionsTest, AChangeRewritesThePagesWithoutStartingQuickUrl) {
  fixture.session->options.QuickUrl = "browser page.htm";
  ContributionForm form;
  form.modify = "Xe=131";
  ASSERT_EQ(Send(form).err, kSuccess);
  // Shows that the rebuild did take place; otherwise the empty list of started programs would
  // prove nothing.
  EXPECT_THAT(fixture.directory.Read("torvanem.htm"), HasSubstr("Xe"));
  EXPECT_TRUE(fixture.platform.started.empty());
  EXPECT_TRUE(fixture.platform.messages.empty());
}

// Wrong passwords: the sixth within a minute is answered at once without a password check, a
// right one after the wait resets the count; meanwhile other users are served.
TEST_P(ContributionsTest, WrongPasswordsAreSlowedWithoutAPasswordCheck) {
  ASSERT_EQ(Send({}).err, kSuccess);  // ann registers
  ContributionForm wrong;
  wrong.pass = "guess";
  // Five wrong passwords in a row still get a full check and the usual answer. The clock stands
  // still meanwhile, so all of them fall within the same minute.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Send(wrong).err, "Invalid password for ann@example.org") << i;
  }
  bool answered = false;
  // Start is used instead of Send because it does not finish held work. With the Held executor, an
  // answer already given on return means that no password check was needed.
  fixture.Start(wrong, 7, [&] { answered = true; });
  EXPECT_TRUE(answered) << "answered at once";
  EXPECT_TRUE(fixture.held.held.empty()) << "no password check";
  EXPECT_EQ(fixture.Answer(7).err,
            "Too many wrong passwords for ann@example.org: try again in 1 s");
  EXPECT_EQ(Send(Bob()).err, kSuccess) << "another user is not held back";
  // Moves the test's clock forward by the 1 s named in the message, without really waiting.
  fixture.platform.now += std::chrono::seconds(1);
  EXPECT_EQ(Send({}).err, kSuccess);
  // Without the reset by the right password this would be one more failure on top of five, and
  // would get the waiting message instead.
  EXPECT_EQ(Send(wrong).err, "Invalid password for ann@example.org") << "counted afresh";
}

// More contributions waiting than the queue takes are answered at once.
TEST(ContributionQueueBound, BeyondItAContributionIsAnsweredAtOnce) {
  testing_support::ContributionFixture fixture(Executor::Held);
  ContributionLimits limits;
  limits.waiting = 1;
  fixture.contributions().SetLimits(limits);
  std::vector<int> answered;
  for (int n = 1; n <= 3; ++n) {
    // The first contribution is in flight and does not count as waiting, the second takes the only
    // waiting place, and the third finds it taken. The callback copies n because it may run after
    // the loop has moved on.
    fixture.Start({}, n, [&answered, n] { answered.push_back(n); });
  }
  EXPECT_EQ(answered, std::vector<int>{3});
  EXPECT_EQ(fixture.Answer(3).err,
            "Too many contributions are waiting to be checked; try again in a few seconds");
  // Finishing one piece can bring up the next, such as the second contribution's password check,
  // so the loop runs until nothing is held and does not rely on a number of pieces.
  while (!fixture.held.held.empty())
    fixture.held.FinishOldest();
  EXPECT_EQ(answered, (std::vector<int>{3, 1, 2}));
}

}  // namespace
}  // namespace torvane
