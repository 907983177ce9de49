// Requests no program should send the link: every field oversized, binary bytes, malformed
// percent escapes, request numbers out of range, contributions without GO or with unstorable
// texts, absurd memory counts, ten thousand fields. Each is refused, or answered with a page
// that says what happened, and no database file changes unless the request stores a value.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <string>

#include "support/CheapPasswordEntry.h"
#include "support/DatabaseFixture.h"
#include "support/ManualEventLoop.h"
#include "weblink/RequestLink.h"

namespace torvane {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ManualEventLoop;
using testing_support::SessionFixture;

// Sends one command at a time to a RequestLink over a small session and checks the traces it
// leaves: the queue, the reply caption, the answer page, the memories and the database files. Each
// row of the table gives a command and its expected outcome, and the single test body picks its
// checks by that outcome. A command is first queued, and a tick of the loop's timers then answers
// it. The commands that are queued all carry the number 5, which fixes both the caption item and
// the page name, linkr5.htm, that the test looks at.
constexpr const char* kUser = "ann@example.org";
constexpr const char* kPassword = "secret-ann";

std::string Repeated(const std::string& part, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i)
    text += part;
  return text;
}

// Every byte value percent-encoded, NUL included.
std::string EveryByteEncoded() {
  static const char* const kHex = "0123456789ABCDEF";
  std::string encoded;
  for (int b = 0; b < 256; ++b) {
    encoded += '%';
    // The upper four bits give the first digit and the lower four the second: 43, the plus sign,
    // has 2 and 11 and becomes %2B.
    encoded += kHex[b >> 4];
    encoded += kHex[b & 15];
  }
  return encoded;
}

// Every byte value but NUL as it is.
std::string EveryByteRaw() {
  std::string raw;
  // Among these bytes are line breaks, the space, '&' and '=', which have a meaning in a request
  // line, so the CALC field need not receive them all.
  for (int b = 1; b < 256; ++b)
    raw += static_cast<char>(b);
  return raw;
}

// Fields(2) gives "&f0=0&f1=1". The leading '&' means the text has to follow a field that is
// already there.
std::string Fields(std::size_t count) {
  std::string fields;
  for (std::size_t i = 0; i < count; ++i)
    fields += "&f" + std::to_string(i) + "=" + std::to_string(i);
  return fields;
}

// The sender's part of a contribution, with the password that the test class registers for kUser,
// so the outcome hangs on the fields a row adds or leaves out. It starts with '&' and so has to
// follow a first field such as MODIFY.
std::string Contribution(const std::string& fields) {
  return std::string("&user=") + kUser + "&name=Ann+Smith&pass=" + kPassword + fields;
}

// A missing file reads as an empty text, so a file that first appears with content during a
// request counts as a change too.
std::map<std::string, std::string> DatabaseFiles(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const char* name : {"TORVANE.INI", "TORVANEC.INI", "TORVANEP.INI"}) {
    std::ifstream file(folder + "/" + name, std::ios::binary);
    contents[name] =
        std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  return contents;
}

// The outcome decides which checks run. Every value but NotQueued needs an entry in the queue and
// a reply caption; only Calculated and Contribution need a page on disk.
enum class Outcome {
  NotQueued,     // refused, or a number that queues nothing: no reply, no answer page
  Unanswered,    // answered with a reply that names a page that is not written
  Calculated,    // a calculation's answer page
  Contribution,  // a contribution's answer page
};

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores, as googletest demands.
struct BadRequest {
  const char* name;
  std::string command;  // the whole command: request number, then the request
  Outcome outcome;
  // Left empty, it adds no check of the page's text beyond those for the outcome.
  std::string expected = "";  // a text the answer page holds
  // While this is false, all three files must stay the same byte for byte. TORVANE.INI must do so
  // even when it is true.
  bool stores = false;        // the contributed and password files may change
};

// Googletest finds this function by its name and prints a failing row with it, in place of a dump
// of the object's bytes.
void PrintTo(const BadRequest& c, std::ostream* out) {
  *out << c.name;
}

class BadRequestTest : public testing::TestWithParam<BadRequest> {
 protected:
  BadRequestTest()
      : fixture(testing_support::SmallDatabase(), testing_support::SmallContributions()) {
    fixture.directory.Write("torvane.ht_",
                            "<p>%%scalc%%</p>%%err%%x=%%x%% nsig=%%nsig%% "
                            "nmem=%%nmem%%\r\n%%smem%%");
    fixture.directory.Write("torvanep.ht_", "<mess>%%mess%%</mess><err>%%err%%</err>");
    fixture.directory.Write("TORVANEP.INI", "[Permissions]\n" + std::string(kUser) + "=" +
                                                testing_support::CheapPasswordEntry(kPassword) +
                                                "\n");
    std::filesystem::create_directory(fixture.directory.File("register"));
    Session& s = *fixture.session;
    link = std::make_unique<RequestLink>(
        RequestLinkParts{fixture.platform, s.calculator, loop, s.store},
        LinkSettings::Read(s.ini, s.files));
    link->SetContributionService(&s.contributions);
  }

  // The link is handed the loop and parts of the fixture, so it is declared after both and
  // destroyed before them.
  ManualEventLoop loop;
  SessionFixture fixture;
  std::unique_ptr<RequestLink> link;
};

TEST_P(BadRequestTest, IsRefusedOrAnsweredAndChangesNoFileItMustNot) {
  const BadRequest& c = GetParam();
  const auto before = DatabaseFiles(fixture.directory.Path());
  link->Execute(c.command);
  const bool queued = link->Queue().size() == 1;
  ASSERT_EQ(queued, c.outcome != Outcome::NotQueued);
  if (queued) {
    EXPECT_TRUE(loop.TickTimers());
  }
  EXPECT_TRUE(link->Queue().empty());

  const std::string answerFile = fixture.directory.File("register/linkr5.htm");
  const bool answered = std::filesystem::exists(answerFile);
  EXPECT_EQ(answered, c.outcome == Outcome::Calculated || c.outcome == Outcome::Contribution);
  if (c.outcome != Outcome::NotQueued) {
    const std::string reply = link->Item(5).value_or("");
    ASSERT_THAT(reply, testing::StartsWith(answerFile + ","));
    const std::string id =
        reply.substr(answerFile.size() + 1, reply.rfind(',') - answerFile.size() - 1);
    EXPECT_TRUE(std::isfinite(std::strtod(id.c_str(), nullptr)) && !id.empty()) << "ID " << id;
  }
  const std::string page = fixture.directory.Read("register/linkr5.htm");
  // Every memory of the answer holds a number, and there are at most a thousand.
  const std::regex memoryValue("name=\"M[0-9]+\" value=\"([^\"]*)\"");
  int memories = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), memoryValue);
       it != std::sregex_iterator(); ++it, ++memories) {
    const std::string value = (*it)[1];
    EXPECT_TRUE(std::isfinite(std::strtod(value.c_str(), nullptr)) && !value.empty()) << value;
  }
  EXPECT_LE(memories, 1000);
  EXPECT_EQ(fixture.session->state.memories.MemoryCount(), 0) << "the window's stay untouched";

  if (c.outcome == Outcome::Calculated) {
    EXPECT_THAT(page, HasSubstr("<p>"));
  }
  if (c.outcome == Outcome::Contribution) {
    EXPECT_THAT(page, HasSubstr("<err>"));
  }
  if (!c.expected.empty()) {
    EXPECT_THAT(page, HasSubstr(c.expected));
  }
  EXPECT_THAT(page, Not(HasSubstr("<script"))) << "the sender's texts are escaped";

  const auto after = DatabaseFiles(fixture.directory.Path());
  EXPECT_EQ(after.at("TORVANE.INI"), before.at("TORVANE.INI"));
  if (!c.stores) {
    EXPECT_EQ(after, before);
  }
}

// Read as a number, this is far beyond the largest double, about 1.8E308, so it overflows in each
// numeric field that gets it. OversizedMemory expects such an M1 to count as 0, which makes M2,
// the result of CALC=M1, 0.00000.
const std::string kLong(5000, '9');

INSTANTIATE_TEST_SUITE_P(
    Catalogue, BadRequestTest,
    testing::Values(
        // Every field oversized.
        BadRequest{"HundredKilobyteCalc",
                   "5 GET /calc?CALC=" + Repeated("1%2B", 50000) + "1 HTTP/1.1",
                   Outcome::Calculated, "nmem=1"},
        BadRequest{"OversizedId", "5 GET /calc?CALC=1&ID=" + kLong + " HTTP/1.1",
                   Outcome::Calculated, "nmem=1"},
        BadRequest{"OversizedX", "5 GET /calc?CALC=X*2&x=" + kLong + " HTTP/1.1",
                   Outcome::Calculated, "nmem=1"},
        BadRequest{"OversizedNsig", "5 GET /calc?CALC=2/3&nsig=" + kLong + " HTTP/1.1",
                   Outcome::Calculated, "nsig=6"},
        BadRequest{
            "OversizedMemory",
            "5 GET /calc?CALC=M1&NM=1&M1=" + kLong + "&N1=" + std::string(50000, 'N') + " HTTP/1.1",
            Outcome::Calculated, "name=\"M2\" value=\"0.00000\""},
        BadRequest{"OversizedContributionFields",
                   "5 GET /calc?MODIFY=" + std::string(20000, 'a') +
                       "%3D1&user=" + std::string(20000, 'u') + "&name=" + std::string(20000, 'n') +
                       "&pass=" + std::string(20000, 'p') + "&type=T&pre=none&GO=Store HTTP/1.1",
                   Outcome::Contribution, "is not complete"},
        // Bytes no form sends.
        BadRequest{"EveryByteEncoded", "5 GET /calc?CALC=" + EveryByteEncoded() + " HTTP/1.1",
                   Outcome::Calculated, "<p>%00\x01"},
        BadRequest{"EveryByteRaw", "5 GET /calc?CALC=" + EveryByteRaw() + " HTTP/1.1",
                   Outcome::Calculated},
        BadRequest{"ScriptInEveryField",
                   "5 GET /calc?CALC=%3Cscript%3E&NM=1&M1=1&N1=%3Cscript%3E&x=%3Cscript%3E "
                   "HTTP/1.1",
                   Outcome::Calculated, "&lt;script&gt;"},
        // %00 is no escape: no NUL (the separator of the program's lists) reaches a file.
        BadRequest{"NulInAContributedName",
                   "5 GET /calc?MODIFY=a%00b%3D5" + Contribution("&type=Misc&pre=none&GO=Store") +
                       " HTTP/1.1",
                   Outcome::Contribution, "a%00b=5", true},
        // A line break ends a field: the user is "ann".
        BadRequest{"LineBreakInTheUser",
                   "5 GET /calc?MODIFY=a%3D5&user=ann%0D%0A@example.org&name=Ann&pass=x&GO=Store "
                   "HTTP/1.1",
                   Outcome::Contribution, "is not complete"},
        BadRequest{"LineFeedInTheUser",
                   "5 GET /calc?MODIFY=a%3D5&user=ann%0A@example.org&name=Ann&pass=x&GO=Store "
                   "HTTP/1.1",
                   Outcome::Contribution, "may not contain line breaks"},
        // Malformed percent escapes: one hexadecimal digit is an escape of its own, no digit none.
        BadRequest{"CutEscape", "5 GET /calc?CALC=1%2 HTTP/1.1", Outcome::Calculated},
        BadRequest{"EscapeOfNoHexDigits", "5 GET /calc?CALC=%G1%ZZ HTTP/1.1", Outcome::Calculated,
                   "<p>\x01%ZZ</p>"},
        BadRequest{"PercentAtTheEnd", "5 GET /calc?CALC=2*3% HTTP/1.1", Outcome::Calculated},
        BadRequest{"DoublePercent", "5 GET /calc?CALC=%%41 HTTP/1.1", Outcome::Calculated},
        // Request numbers.
        BadRequest{"NumberBeyondTheItems", "10001 GET /calc?CALC=1 HTTP/1.1", Outcome::NotQueued},
        BadRequest{"NegativeBeyondTheItems", "-10001", Outcome::NotQueued},
        BadRequest{"NumberOverflowing", "1E999 GET /calc?CALC=1", Outcome::NotQueued},
        BadRequest{"NoNumber", "GET /calc?CALC=1 HTTP/1.1", Outcome::NotQueued},
        BadRequest{"NegativeNumber", "-5 GET /calc?CALC=1 HTTP/1.1", Outcome::NotQueued},
        // Neither CALC nor MODIFY.
        BadRequest{"NoRequest", "5 GET /calc?calc=1&modify=2 HTTP/1.1", Outcome::Unanswered},
        BadRequest{"FieldsWithoutValues", "5 GET /calc?&&&=&==&CALC&MODIFY HTTP/1.1",
                   Outcome::Unanswered},
        // Contributions cut short or incomplete.
        BadRequest{"MissingGo",
                   "5 GET /calc?MODIFY=a%3D5" + Contribution("&type=Misc&pre=none") + " HTTP/1.1",
                   Outcome::Contribution, "Transmission difficulties"},
        BadRequest{
            "EmptyGo",
            "5 GET /calc?MODIFY=a%3D5" + Contribution("&type=Misc&pre=none&GO=+") + " HTTP/1.1",
            Outcome::Contribution, "Transmission difficulties"},
        BadRequest{"WrongPassword",
                   "5 GET /calc?MODIFY=a%3D5&user=ann@example.org&name=Ann&pass=wrong&type=Misc&"
                   "pre=none&GO=Store HTTP/1.1",
                   Outcome::Contribution, "Invalid password for ann@example.org"},
        // More lines than one contribution may hold: refused before anything is written.
        BadRequest{"FiveHundredAndOneLines",
                   "5 GET /calc?MODIFY=" + Repeated("v%3D1%0D%0A", 501) +
                       Contribution("&type=Misc&pre=none&GO=Store") + " HTTP/1.1",
                   Outcome::Contribution, "Send at most 500 lines in one contribution"},
        // Memory counts no form sends.
        // A thousand memories are restored; the result, the 1001st, is M1 again.
        BadRequest{"HugeMemoryCount", "5 GET /calc?CALC=M1%2B1&NM=1E300&M1=2 HTTP/1.1",
                   Outcome::Calculated,
                   "nmem=1\r\nM1: <input type=\"text\" name=\"M1\" value=\"3.00000\""},
        BadRequest{"MemoryCountOfTwentyDigits",
                   "5 GET /calc?CALC=1&NM=99999999999999999999 HTTP/1.1", Outcome::Calculated,
                   "nmem=1\r\n"},
        BadRequest{"NegativeMemoryCount", "5 GET /calc?CALC=1&NM=-5&M1=2 HTTP/1.1",
                   Outcome::Calculated, "nmem=1"},
        BadRequest{"MemoryCountNotANumber", "5 GET /calc?CALC=1&NM=abc HTTP/1.1",
                   Outcome::Calculated, "nmem=1"},
        BadRequest{"MemoriesBeyondTheirCount",
                   "5 GET /calc?CALC=M2&NM=1&M1=1&M2=7&M1001=5 HTTP/1.1", Outcome::Calculated},
        // Ten thousand fields.
        BadRequest{"TenThousandFields", "5 GET /calc?CALC=1%2B1" + Fields(10000) + " HTTP/1.1",
                   Outcome::Calculated, "nmem=1"},
        BadRequest{"TenThousandMemoryFields",
                   "5 GET /calc?CALC=M7&NM=1000" + Repeated("&M7=7&N7=x", 5000) + " HTTP/1.1",
                   Outcome::Calculated, "name=\"M1\" value=\"7.00000\""},
        BadRequest{"ContributionAmongTenThousandFields",
                   "5 GET /calc?MODIFY=bulk%3D5" + Contribution("&type=Misc&pre=none") +
                       Fields(10000) + "&GO=Store HTTP/1.1",
                   Outcome::Contribution, "SUCCESS!", true}),
    [](const testing::TestParamInfo<BadRequest>& info) { return info.param.name; });

}  // namespace
}  // namespace torvane
