/*
 * Drives RequestLink the way its callers do: Execute takes a command made of an item number and a
 * request line, queues it, and a later timer tick answers the oldest one. The answer page goes to
 * linkr<n>.htm in the register folder, and item n then names that file, the request's ID and the
 * time. ManualEventLoop makes the ticks happen only when a test asks, and RecordedEvents keeps
 * what the link reports. Contributions take another path: a service gets them and calls back, and
 * the reply is published only then. Later tests send an answer page's fields back as the next
 * request.
 */
#include "weblink/RequestLink.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/DatabaseFixture.h"
#include "support/ManualEventLoop.h"
#include "weblink/ContributionService.h"
#include "weblink/LinkEvents.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing_support::ManualEventLoop;
using testing_support::SessionFixture;

// Every answer field in one line, then the memory lines.
constexpr const char* kAnswerTemplate =
    "<p>%%scalc%%</p>%%err%%x=%%x%% e=%%e%% nsig=%%nsig%% nmem=%%nmem%%\r\n%%smem%%";

// Keeps the events in the order they came, so tests can check the order of replies and drops as
// well as their number.
class RecordedEvents : public LinkEvents {
 public:
  void LinkItemChanged(int n, std::string_view text) override {
    changed.push_back(std::to_string(n) + "=" + std::string(text));
  }
  void ReplyPublished(int n, std::string_view) override { replied.push_back(n); }
  void RequestDropped(int n) override { dropped.push_back(n); }
  void QueueLengthChanged(int length) override { queueLength = length; }

  std::vector<std::string> changed;
  std::vector<int> replied;
  std::vector<int> dropped;
  // No real queue has this length, so it shows that no change has been reported yet.
  int queueLength = -1;
};

// Stores each call and answers nothing by itself; a test runs the stored callback when it wants
// the service to finish, even after the link is gone. It writes no answer file.
class FakeContributions : public ContributionService {
 public:
  struct Call {
    std::string raw, fields, answerFile;
    std::function<void()> answered;
  };
  void StartContribution(const std::string& raw, const std::string& fields,
                         const std::string& answerFile, std::function<void()> answered) override {
    calls.push_back({raw, fields, answerFile, std::move(answered)});
  }
  std::vector<Call> calls;
};

class RequestLinkTest : public testing::Test {
 protected:
  // The options are appended to the database text before the session is built, because the link's
  // settings are read once, in this constructor.
  explicit RequestLinkTest(const std::string& options = "")
      : fixture(testing_support::SmallDatabase() + options) {
    fixture.directory.Write("torvane.ht_", kAnswerTemplate);
    // The answer folder has to exist before the first tick, as the pages are written into it.
    std::filesystem::create_directory(fixture.directory.File("register"));
    Session& s = *fixture.session;
    link = std::make_unique<RequestLink>(
        RequestLinkParts{fixture.platform, s.calculator, loop, s.store},
        LinkSettings::Read(s.ini, s.files));
    link->SetEvents(&events);
  }

  Session& session() { return *fixture.session; }
  // A missing item and an empty one both give empty text here, so tests that care whether an item
  // exists ask the link itself.
  std::string Item(int n) { return link->Item(n).value_or(""); }
  int Queued() { return static_cast<int>(link->Queue().size()); }
  std::string AnswerFile(int n) {
    return fixture.directory.File("register/linkr" + std::to_string(n) + ".htm");
  }
  std::string Answer(int n) {
    return fixture.directory.Read("register/linkr" + std::to_string(n) + ".htm");
  }
  bool HasAnswer(int n) { return std::filesystem::exists(AnswerFile(n)); }

  // Sends a calculation request and answers it; returns its answer page.
  std::string Calculate(const std::string& query, int n = 1) {
    // One tick answers one request, so the queue must be empty on entry or an older request would
    // be answered instead. The query goes in as it is and must already be percent-escaped. Calls
    // with the same number replace each other's page.
    EXPECT_TRUE(link->Execute(std::to_string(n) + " GET /calc?" + query + " HTTP/1.1"));
    EXPECT_TRUE(loop.TickTimers());
    return Answer(n);
  }

  // Members are destroyed in reverse order, so the link goes first, while the loop, the session
  // and the event recorder it was given still exist. Keep the link last.
  ManualEventLoop loop;
  SessionFixture fixture;
  RecordedEvents events;
  std::unique_ptr<RequestLink> link;
};

TEST_F(RequestLinkTest, CommandsCreateItemsUpToTheirNumberAndZeroEmptiesTheQueue) {
  ASSERT_TRUE(link->Execute("2 GET /calc?CALC=1"));
  EXPECT_EQ(link->LinkItemCount(), 2);
  ASSERT_TRUE(link->Execute("5 GET /calc?CALC=2"));
  EXPECT_EQ(link->LinkItemCount(), 5);
  EXPECT_EQ(Queued(), 2);
  EXPECT_THAT(events.changed,
              ElementsAre("1=lnkWWW", "2=lnkWWW", "3=lnkWWW", "4=lnkWWW", "5=lnkWWW"));

  // The count rises from 5 to 8 and items 6 to 8 are made, but nothing is queued.
  ASSERT_TRUE(link->Execute("-8"));
  EXPECT_EQ(link->LinkItemCount(), 8);
  EXPECT_TRUE(link->Item(8).has_value());
  EXPECT_EQ(Queued(), 2) << "a negative number only creates items";

  // Zero drops the waiting requests, each reported by its number, and sets the count back to 0
  // without removing items. The count then grows again from the numbers used, to 3 below, although
  // eight items exist.
  ASSERT_TRUE(link->Execute("0"));
  EXPECT_EQ(Queued(), 0);
  EXPECT_EQ(link->LinkItemCount(), 0);
  EXPECT_THAT(events.dropped, ElementsAre(2, 5));
  EXPECT_EQ(events.queueLength, 0);
  EXPECT_TRUE(link->Item(8).has_value()) << "items stay";
  events.changed.clear();
  ASSERT_TRUE(link->Execute("3 GET /calc?CALC=3"));
  EXPECT_TRUE(events.changed.empty()) << "existing items are used again";
  EXPECT_EQ(link->LinkItemCount(), 3);
}

TEST_F(RequestLinkTest, NumbersBeyondTenThousandAreRefused) {
  // Both signs are limited, and numbers with an exponent are read as such: 1E9 is too large, and
  // 1E999 does not even fit a double. A refused command must leave no items behind, which the
  // checks after the loop confirm.
  for (const char* command : {"10001 GET /calc?CALC=1", "-10001", "1E9", "1E999"}) {
    EXPECT_FALSE(link->Execute(command)) << command;
  }
  EXPECT_EQ(link->LinkItemCount(), 0);
  EXPECT_EQ(Queued(), 0);
  EXPECT_TRUE(events.changed.empty());
}

TEST_F(RequestLinkTest, OneRequestPerTickInArrivalOrder) {
  EXPECT_FALSE(link->Timer().Enabled());
  // Number 3 comes first on purpose: answering by number instead of by arrival would give 1, 2, 3.
  link->Execute("3 GET /calc?CALC=3*1");
  EXPECT_TRUE(link->Timer().Enabled());
  EXPECT_EQ(link->Timer().Interval(), 10);
  link->Execute("1 GET /calc?CALC=1*1");
  link->Execute("2 GET /calc?CALC=2*1");
  EXPECT_FALSE(HasAnswer(3)) << "nothing is answered before the timer ticks";

  loop.TickTimers();
  EXPECT_TRUE(HasAnswer(3));
  EXPECT_FALSE(HasAnswer(1));
  EXPECT_EQ(Queued(), 2);
  EXPECT_TRUE(link->Timer().Enabled());
  loop.TickTimers();
  loop.TickTimers();
  EXPECT_THAT(events.replied, ElementsAre(3, 1, 2));
  EXPECT_THAT(Answer(2), HasSubstr("<p>2*1</p>"));
  loop.TickTimers();  // the queue is empty: the timer goes off
  EXPECT_FALSE(link->Timer().Enabled());
  EXPECT_THAT(events.replied, ElementsAre(3, 1, 2));
}

class RequestLinkTimerAtZeroTest : public RequestLinkTest {
 protected:
  // Zero is a valid interval and must not be taken for a missing setting, which would give the 10
  // seen in the test above.
  RequestLinkTimerAtZeroTest() : RequestLinkTest("[Options]\nLink Timer Interval=0\n") {}
};

TEST_F(RequestLinkTimerAtZeroTest, TheConfiguredIntervalIsUsed) {
  link->Execute("1 GET /calc?CALC=1");
  EXPECT_EQ(link->Timer().Interval(), 0);
  EXPECT_EQ(link->Settings().answerDirectory, fixture.directory.File("register"));
}

TEST_F(RequestLinkTest, TheReplyNamesTheAnswerFileTheIdAndTheTime) {
  // Years count from 1900 and months from 0. The -1 lets mktime find out whether summer time
  // applies, so the clock time holds in the zone of the machine.
  std::tm local{};
  local.tm_year = 124;
  local.tm_mon = 2;
  local.tm_mday = 1;
  local.tm_hour = 10;
  local.tm_min = 20;
  local.tm_sec = 30;
  local.tm_isdst = -1;
  fixture.platform.now =
      std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(257);
  Calculate("CALC=1&ID=12abc", 4);
  // The time is in seconds since local midnight: 10 * 3600 + 20 * 60 + 30 = 37230. The 257
  // milliseconds appear as .25, where rounding to hundredths would give .26. Of the ID only the
  // leading digits count, so 12abc gives 12.
  EXPECT_EQ(Item(4), AnswerFile(4) + ",12,37230.25");
  Calculate("CALC=1", 4);
  EXPECT_EQ(Item(4), AnswerFile(4) + ",0,37230.25") << "no ID gives 0";
}

TEST_F(RequestLinkTest, FractionalNumbersAreRoundedAlikeForTheItemAndTheFile) {
  // Rounding halves upwards would turn 2.5 into 3. The item and the file name must use the same
  // rounding, or the reply would name a file that another number owns.
  link->Execute("2.5 GET /calc?CALC=1");
  link->Execute("3.5 GET /calc?CALC=1");
  loop.TickTimers();
  loop.TickTimers();
  EXPECT_THAT(Item(2), StartsWith(AnswerFile(2) + ",0,")) << "halves go to the even number";
  EXPECT_THAT(Item(4), StartsWith(AnswerFile(4) + ",0,"));
  EXPECT_TRUE(HasAnswer(2));
  EXPECT_TRUE(HasAnswer(4));
}

TEST_F(RequestLinkTest, ACalculationAnswersWithTheTemplatesFields) {
  const std::string page = Calculate("CALC=2*x&x=3.5&nsig=3");
  // With x = 3.5 the result is 7, shown plainly in the x field but padded to the three digits of
  // nsig in the memory, 7.00. The memory is named after the calculation.
  EXPECT_EQ(page,
            "<p>2*x</p>x=7 e= nsig=3 nmem=1\r\n"
            "M1: <input type=\"text\" name=\"M1\" value=\"7.00\" size=20>"
            "<input type=\"text\" name=\"N1\" value=\"2*x\" size=25><br>\r\n\r\n\r\n");
  EXPECT_TRUE(fixture.platform.messages.empty());
  // The request is calculated in a state of its own: the window shows nothing of it.
  EXPECT_EQ(fixture.window.resultLabel().Caption(), "txtX");
  EXPECT_TRUE(fixture.MemoryLines().empty());
  EXPECT_EQ(session().state.memories.MemoryCount(), 0);
  EXPECT_FALSE(session().state.flags.QuietMode);
}

// Visitors' calculations are for the program's user alone; a folder others may write gets none,
// though the reply is published as for any answer that is missing.
TEST_F(RequestLinkTest, AnswerPagesAreThisUsersAloneAndOnlyInAFolderNoOneElseWrites) {
  ASSERT_FALSE(Calculate("CALC=1").empty());
  struct stat info {};
  ASSERT_EQ(::stat(AnswerFile(1).c_str(), &info), 0);
  // The mask removes the file type, leaving read and write for the owner and nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::chmod(fixture.directory.File("register").c_str(), 0777), 0);
  // Uses another number than before, so the page already written as number 1 cannot pass for this
  // answer.
  Calculate("CALC=2", 2);
  EXPECT_FALSE(HasAnswer(2));
  EXPECT_THAT(Item(2), StartsWith(AnswerFile(2) + ",0,"));
}

TEST_F(RequestLinkTest, TheErrorFieldOnlyOnErrorAndEscaped) {
  EXPECT_THAT(Calculate("CALC=1/0"), HasSubstr("</p>Error: divide error<br>x="));
  EXPECT_THAT(Calculate("CALC=1/2"), HasSubstr("</p>x=0.5"));
  // Unresolved constants have no message box in a request: the err field tells.
  EXPECT_THAT(Calculate("CALC=%3CQ%3E%2B1"),
              HasSubstr("<p>&lt;Q&gt;+1</p>Error: constant &lt;Q&gt; not found<br>x="));
  EXPECT_TRUE(fixture.platform.messages.empty());
}

TEST_F(RequestLinkTest, VisitorsTextIsEscapedWhereItEntersThePage) {
  const std::string page =
      Calculate("CALC=%3Cscript%3Ealert(1)%3C/script%3E&NM=1&M1=1&N1=%22%3E%3Cb%3E");
  // The raw tags must be gone and the escaped text present; without the second check a page that
  // dropped the text would pass.
  EXPECT_THAT(page, Not(HasSubstr("<script>")));
  EXPECT_THAT(page, Not(HasSubstr("<b>")));
  EXPECT_THAT(page, HasSubstr("<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>"));
  EXPECT_THAT(page, HasSubstr("value=\"&quot;&gt;&lt;b&gt;\""));
  EXPECT_THAT(page, HasSubstr("<br>")) << "the program's own markup stays";
}

TEST_F(RequestLinkTest, MemoriesAreRebuiltAndListedNewestFirst) {
  // The three memories sent are restored first, so M1+M3 gives 1 + 3 = 4 and the result becomes
  // memory 4, named after the calculation. N2 is sent empty and stays empty. Without nsig the
  // values show six digits.
  const std::string page = Calculate("CALC=M1%2BM3&NM=3&M1=1&N1=one&M2=2&N2=&M3=3&N3=three");
  EXPECT_EQ(page,
            "<p>M1+M3</p>x=4 e= nsig=6 nmem=4\r\n"
            "M4: <input type=\"text\" name=\"M4\" value=\"4.00000\" size=20>"
            "<input type=\"text\" name=\"N4\" value=\"M1+M3\" size=25><br>\r\n"
            "M3: <input type=\"text\" name=\"M3\" value=\"3.00000\" size=20>"
            "<input type=\"text\" name=\"N3\" value=\"three\" size=25><br>\r\n"
            "M2: <input type=\"text\" name=\"M2\" value=\"2.00000\" size=20>"
            "<input type=\"text\" name=\"N2\" value=\"\" size=25><br>\r\n"
            "M1: <input type=\"text\" name=\"M1\" value=\"1.00000\" size=20>"
            "<input type=\"text\" name=\"N1\" value=\"one\" size=25><br>\r\n\r\n\r\n");
  EXPECT_TRUE(fixture.MemoryLines().empty()) << "the window's memories are the person's own";
}

TEST_F(RequestLinkTest, AtMostAThousandMemoriesAndNoneForANegativeCount) {
  // With the count cut to 1000 the sum is 1000 + 2 = 1002. The result then starts again at memory
  // 1, which is why the page reports one memory.
  std::string query = "CALC=M1000%2BM2&NM=1200";
  for (int i = 1; i <= 1200; ++i)
    query += "&M" + std::to_string(i) + "=" + std::to_string(i);
  // The result, memory 1001, takes the place of memory 1; memories beyond 1000 would have
  // overwritten memory 2 (2002).
  const std::string page = Calculate(query);
  EXPECT_THAT(page, HasSubstr("nmem=1\r\n"));
  EXPECT_THAT(page, HasSubstr("name=\"M1\" value=\"1002.00\""));
  // A negative count would make the count of memories negative.
  EXPECT_THAT(Calculate("CALC=5&NM=-3"), HasSubstr("nmem=1\r\n"));
}

TEST_F(RequestLinkTest, OnlyTheNewestMemoryUsesTheCalculationsDigits) {
  // The %23 is the number sign, and the 2 behind it asks for two digits for this result alone:
  // 0.67. The older memory follows nsig=4 and shows 3.142, and the nsig field itself stays at 4.
  const std::string page = Calculate("CALC=2/3%232&nsig=4&NM=1&M1=3.14159");
  EXPECT_THAT(page, HasSubstr("name=\"M2\" value=\"0.67\""));
  EXPECT_THAT(page, HasSubstr("name=\"M1\" value=\"3.142\""));
  EXPECT_THAT(page, HasSubstr("nsig=4"));
}

TEST_F(RequestLinkTest, DigitCountsDefaultToSixAlsoForANegativeOne) {
  // No count, a negative one and one far too large all end at six digits. Zero is different: it is
  // accepted and gives fifteen.
  for (const char* nsig : {"", "&nsig=-2", "&nsig=1E9"}) {
    EXPECT_THAT(Calculate(std::string("CALC=2/3") + nsig), HasSubstr("value=\"0.666667\"")) << nsig;
  }
  EXPECT_THAT(Calculate("CALC=2/3&nsig=0"), HasSubstr("value=\"0.666666666666667\""));
}

// What a browser sends back from an answer page: every input of it as name=value, its value
// percent-escaped, then the next calculation.
std::string FormOf(const std::string& page, const std::string& calc) {
  static const std::regex input(
      R"re(<input type="(?:text|hidden)" name="([^"]+)" value="([^"]*)")re");
  // The calculation is added unchanged, so callers pass it already escaped, for example M1*3%230
  // for M1*3#0.
  std::string query = "CALC=" + calc;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), input);
       it != std::sregex_iterator(); ++it) {
    query += "&" + (*it)[1].str() + "=";
    for (const char c : (*it)[2].str()) {
      static const char* const kHex = "0123456789ABCDEF";
      // A plain char may be negative, which isalnum does not allow and which would spoil the
      // shifts below.
      const auto byte = static_cast<unsigned char>(c);
      if (std::isalnum(byte) || c == '.' || c == '-') {
        query += c;
      } else {
        // The high four bits give the first digit and the low four the second: a vertical bar,
        // 0x7C, becomes %7C.
        query += {'%', kHex[byte >> 4], kHex[byte & 15]};
      }
    }
  }
  return query;
}

class RequestLinkFullValuesTest : public RequestLinkTest {
 protected:
  // Replaces the template written by the base class, after the link was built; that works because
  // the template is read when a request is answered. The page carries nsig and NM as hidden
  // fields, so the next request tells the digits and how many memories to restore.
  RequestLinkFullValuesTest() {
    fixture.directory.Write(
        "torvane.ht_",
        "<input type=\"hidden\" name=\"nsig\" value=\"%%nsig%%\">\r\n"
        "<input type=\"hidden\" name=\"NM\" value=\"%%nmem%%\">\r\n%%smem%%%%vmem%%");
  }
};

// Newest first, each with the text its M field shows: the newest at the calculation's digits.
TEST_F(RequestLinkFullValuesTest, EachMemoryCarriesItsFullValueBesideItsShownText) {
  // The result asks for three digits and shows 0.667, while the older memory follows nsig=2 and
  // shows 0.13 for 0.125. Each hidden V field holds the full value, a bar and the shown text,
  // which lets the next request notice an edited M field.
  EXPECT_THAT(
      Calculate("CALC=2/3%233&nsig=2&NM=1&M1=0.125"),
      HasSubstr("name=\"M2\" value=\"0.667\" size=20><input type=\"text\" name=\"N2\" "
                "value=\"2/3\" size=25><br>\r\n"
                "M1: <input type=\"text\" name=\"M1\" value=\"0.13\" size=20>"
                "<input type=\"text\" name=\"N1\" value=\"\" size=25><br>\r\n"
                "<input type=\"hidden\" name=\"V2\" value=\"0.66666666666666663|0.667\">\r\n"
                "<input type=\"hidden\" name=\"V1\" value=\"0.125|0.13\">\r\n"));
}

struct RoundTripCase {
  const char* what;
  const char* first;  // the first request
  const char* next;   // the next calculation, sent from the first answer page
  // Field names with their new values, put into the page's text before it is sent back.
  std::map<std::string, std::string> edits;  // fields the visitor changed on that page
  const char* memory;                        // the next result's memory
  const char* result;                        // and its value box
};

// The first case gives 2 because the full two thirds come back; from the shown 0.667 it would be
// 2.001, as in the last case, where V1 is emptied. In the second, nsig=2 shortens the shown memory
// but raising nsig to 6 brings 249.677 back. In the third, the M1 typed in no longer matches the
// text beside the full value, so the typed value wins: 0.5 * 3 = 1.5.
const RoundTripCase kRoundTrips[] = {
    {"a memory keeps its digits", "CALC=2/3%233", "M1*3%230", {}, "M2", "2"},
    {"a rounded memory at more digits",
     "CALC=M1*1&nsig=2&NM=1&M1=249.677&N1=x",
     "M1*1",
     {{"nsig", "6"}},
     "M3",
     "249.677"},
    {"a memory edited by hand", "CALC=2/3%233", "M1*3%230", {{"M1", "0.5"}}, "M2", "1.5"},
    {"a page without the full values", "CALC=2/3%233", "M1*3%230", {{"V1", ""}}, "M2", "2.001"},
};

TEST_F(RequestLinkFullValuesTest, ThePagesFullValuesComeBackUnlessTheShownTextChanged) {
  for (const RoundTripCase& c : kRoundTrips) {
    std::string page = Calculate(c.first);
    for (const auto& [name, value] : c.edits) {
      // The quotes around the name keep M1 from matching a longer name such as M10. The name and
      // the new value go into the pattern and the replacement as they are, so they must hold no
      // special characters.
      const std::regex field("name=\"" + name + "\" value=\"[^\"]*\"");
      page = std::regex_replace(page, field, "name=\"" + name + "\" value=\"" + value + "\"");
    }
    const std::string next = Calculate(FormOf(page, c.next));
    EXPECT_THAT(next, HasSubstr("name=\"" + std::string(c.memory) + "\" value=\"" +
                                std::string(c.result) + "\""))
        << c.what;
  }
}

TEST_F(RequestLinkTest, ARequestWithNeitherCalcNorModifyNamesAFileThatIsNotThere) {
  // Left there on purpose: the reply names this file whatever happens, so a page from an earlier
  // request would be taken for the answer to this one.
  fixture.directory.Write("register/linkr6.htm", "an earlier answer");
  link->Execute("6 GET /calc?x=1&ID=9");
  loop.TickTimers();
  EXPECT_FALSE(HasAnswer(6)) << "the earlier answer is deleted";
  EXPECT_THAT(Item(6), StartsWith(AnswerFile(6) + ",9,"));
}

TEST_F(RequestLinkTest, AReactionIsAnsweredAsACalculationIs) {
  // Written after the link was built and still used. The reaction stores no result, so nmem stays
  // 0, and the error field is empty for a reaction that can be balanced.
  fixture.directory.Write("torvane.ht_", "%%rerr%%nmem=%%nmem%%\r\n%%rtsv%%");
  EXPECT_THAT(Calculate("REACTION=H2+%2B+O2+%3D+H2O&ID=4", 5),
              StartsWith("nmem=0\r\n2 H2 + O2 = 2 H2O\nSpecies\t"));
  EXPECT_THAT(Item(5), StartsWith(AnswerFile(5) + ",4,"));
}

TEST_F(RequestLinkTest, ContributionsArePublishedWhenTheServiceAnswers) {
  FakeContributions contributions;
  link->SetContributionService(&contributions);
  // This page must be gone while the service is still working, or it could be read as the answer.
  fixture.directory.Write("register/linkr7.htm", "an earlier answer");
  link->Execute("7 POST /calc?MODIFY=a%3D1%0D%0Ab%3D2&user=u&ID=3");
  link->Execute("8 GET /calc?CALC=1");
  loop.TickTimers();
  ASSERT_EQ(contributions.calls.size(), 1u);
  // A reference into the vector, valid only until the next contribution is added; its callback is
  // run before that happens.
  const FakeContributions::Call& call = contributions.calls[0];
  EXPECT_EQ(call.raw, "7 POST /calc?MODIFY=a%3D1%0D%0Ab%3D2&user=u&ID=3");
  // Each field starts behind a NUL, and the line end inside the decoded value has become a NUL
  // too. The text holds NULs itself, so its length of 16 is given.
  EXPECT_THAT(call.fields, HasSubstr(std::string("\0MODIFY=a=1\0b=2\0", 16)));
  EXPECT_EQ(call.answerFile, AnswerFile(7));
  EXPECT_FALSE(HasAnswer(7));
  EXPECT_EQ(Item(7), "lnkWWW") << "not published before the service answers";

  loop.TickTimers();  // the next request goes on meanwhile
  EXPECT_THAT(events.replied, ElementsAre(8));
  // The reply is published when the callback runs, so number 8, which came later, is ahead of 7.
  call.answered();
  EXPECT_THAT(events.replied, ElementsAre(8, 7));
  EXPECT_THAT(Item(7), StartsWith(AnswerFile(7) + ",3,"));

  // An answer that comes after the link is gone changes nothing.
  link->Execute("9 GET /calc?MODIFY=x");
  loop.TickTimers();
  ASSERT_EQ(contributions.calls.size(), 2u);
  // Destroys the link while the service still holds its callback, which must then do nothing: no
  // reply is added to the list.
  link.reset();
  contributions.calls[1].answered();
  EXPECT_THAT(events.replied, ElementsAre(8, 7));
}

}  // namespace
}  // namespace torvane
