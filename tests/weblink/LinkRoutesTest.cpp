/*
 * Drives the site's request routing without a socket: the tests build an HttpRequest by hand, pass
 * it to LinkRoutes::Handle and compare status, headers and body. The fixture gives the routes a
 * temporary home folder, an item board, a gateway and a command sink that records commands instead
 * of running them. One set of routes sends /calc through the gateway, where a test thread plays
 * the link by calling Replied; the other has a calculator and answers calculations itself. Handle
 * blocks while it waits, so the waiter and whoever ends the wait are on different threads. Peer
 * addresses and served host names are also tested on their own.
 */
#include "weblink/LinkRoutes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "support/TempDirectory.h"
#include "text/QueryString.h"
#include "weblink/GatewayRequests.h"
#include "weblink/LinkItemBoard.h"
#include "weblink/PeerAddress.h"
#include "weblink/ServedHosts.h"
#include "weblink/SiteFiles.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing_support::TempDirectory;

// Every 127.x.x.x address counts, also when it is written as an IPv4 address mapped into IPv6, the
// form in which a dual-stack socket reports an IPv4 peer.
TEST(PeerAddress, OnlyLoopbackAddressesAreLoopback) {
  for (const char* address : {"127.0.0.1", "127.1.2.3", "::1", "::ffff:127.0.0.1"}) {
    EXPECT_TRUE(IsLoopbackAddress(address)) << address;
  }
  for (const char* address : {"128.0.0.1", "10.0.0.1", "0.0.0.0", "::", "::ffff:10.0.0.1",
                              "fe80::1", "", "localhost", "127.0.0.1 "}) {
    EXPECT_FALSE(IsLoopbackAddress(address)) << address;
  }
}

// Members are initialised in the order of their declaration. The home folder must stand above the
// site files built from its path, and everything the two LinkRoutes are given must stand above
// them.
class LinkRoutesTest : public testing::Test {
 protected:
  LinkRoutesTest() : site(home.Path()) {
    // Runs after the routes were constructed, since members are initialised before the
    // constructor's body. The port still reaches them because they work on this ServedHosts
    // object; a refused page is expected to lead to port 8642.
    hosts.SetPort(8642);
    home.Write("torvane1.htm", "index");
    home.Write("torvanec.htm", "constants");
    home.Write("TORVANE.INI", "[Options]");
    home.Write("torvane.ht_", "%%scalc%%");
    home.Write("secret.txt", "secret");
    std::filesystem::create_directories(home.File("web/scripts"));
    home.Write("web/style.css", "body{}");
    home.Write("web/scripts/calc.js", "sdo()");
    home.Write("web/page.htm", "<p>page</p>");
    home.Write("web/copy.INI", "[x]");
    home.Write("web/.hidden", "hidden");
    std::filesystem::create_symlink(home.File("secret.txt"), home.File("web/out.txt"));
    std::filesystem::create_symlink(home.File("web/style.css"), home.File("web/same.css"));
    std::filesystem::create_symlink(home.File("TORVANE.INI"), home.File("web/db.txt"));
  }

  // The request carries no headers, so neither Host nor Origin is given, and it is served all the
  // same. What those headers change is tested by SiteRequestTest.
  HttpReply Get(const std::string& path, const std::string& peer = "127.0.0.1") {
    HttpRequest request;
    request.method = "GET";
    request.path = path;
    request.remoteAddress = peer;
    return routes.Handle(request);
  }
  HttpReply Post(const std::string& path, const std::string& body,
                 const std::string& peer = "127.0.0.1") {
    HttpRequest request;
    request.method = "POST";
    request.path = path;
    request.body = body;
    request.remoteAddress = peer;
    // The calculator refuses a body of another type with 415, so the tests that are about
    // something else need this type to get past that check.
    request.contentType = "application/x-www-form-urlencoded";
    return routes.Handle(request);
  }

  TempDirectory home;
  LinkItemBoard board;
  // Each test has a fixture of its own, so the first request that goes through the gateway holds
  // number 1. The tests that call Replied(1, ...) depend on this.
  GatewayRequests gateway{1, 10};
  SiteFiles site;
  ServedHosts hosts{"127.0.0.1", {"calc.example.org"}};
  std::vector<std::string> executed;
  bool queueFull = false;
  std::function<void(const std::string&)> onExecute;
  // Commands go to `executed`, or are refused while queueFull.
  std::function<bool(std::string)> Execute() {
    // The function reads queueFull and onExecute through this at each call, so a test can set them
    // after the routes were built.
    return [this](std::string command) {
      if (queueFull) return false;
      executed.push_back(command);
      // Runs inside Handle, on the thread that waits for the reply afterwards. A hook that waited
      // for Handle to finish would block for good.
      if (onExecute) onExecute(command);
      return true;
    };
  }
  // The empty second handler means there is no calculator: a calculation is sent on as a command
  // and its answer awaited from the gateway.
  LinkRoutes routes{{Execute(), {}, board, gateway, site, hosts}, {100ms, 2000ms}};
  // The same, with calculations answered at once.
  std::vector<std::string> calculated;
  // Shares the command sink, board and gateway with the other routes. An empty `executed`
  // therefore shows that a calculation was answered here and did not go to the link.
  LinkRoutes calculating{{Execute(),
                          [this](const std::string& fields) {
                            // Keeps the decoded CALC field and repeats it in the page, so a test
                            // sees which request was answered and that decoding took place:
                            // CALC=1%2B1 gives "answer of 1+1".
                            calculated.push_back(GetQueryValue(fields, "CALC"));
                            return "<p>answer of " + calculated.back() + "</p>";
                          },
                          board, gateway, site, hosts},
                         {100ms, 2000ms, 2}};
};

TEST_F(LinkRoutesTest, TheLinkAnswersLoopbackPeersOnly) {
  EXPECT_EQ(Post("/link/execute", "1 GET /calc?CALC=1", "192.0.2.7").status, 403);
  EXPECT_EQ(Get("/link/item/1", "::ffff:192.0.2.7").status, 403);
  EXPECT_THAT(executed, IsEmpty());
  EXPECT_EQ(Post("/link/execute", "1 GET /calc?CALC=1", "::1").status, 204);
  EXPECT_THAT(executed, ElementsAre("1 GET /calc?CALC=1"));
}

TEST_F(LinkRoutesTest, ExecuteHandsOnTheCommandOrRefusesIt) {
  EXPECT_EQ(Post("/link/execute", "-3").status, 204);
  // A number out of range is refused before the command is handed on: at the end `executed` holds
  // "-3" alone, although the queue still had room at this point.
  EXPECT_EQ(Post("/link/execute", "10001 GET /calc?CALC=1").status, 400);
  EXPECT_EQ(Get("/link/execute").status, 405);
  queueFull = true;
  EXPECT_EQ(Post("/link/execute", "2 GET /calc?CALC=1").status, 503);
  EXPECT_THAT(executed, ElementsAre("-3"));
}

TEST_F(LinkRoutesTest, LinkItemsAreReadAndWaitedFor) {
  // An item that was never set reads as an empty text, not as 404. The 404 is kept for a path
  // whose last part is no item number or is too large, as with x and 10001 below.
  EXPECT_EQ(Get("/link/item/4").body, "") << "no such item";
  board.Set(4, "lnkWWW");
  EXPECT_EQ(Get("/link/item/4").body, "lnkWWW");
  EXPECT_EQ(Get("/link/item/x").status, 404);
  EXPECT_EQ(Get("/link/item/10001").status, 404);

  HttpRequest wait;
  wait.method = "GET";
  wait.path = "/link/item/4";
  wait.remoteAddress = "127.0.0.1";
  // The client names the text it already has. Handle returns as soon as the item differs from it,
  // or with the unchanged text once the wait, in milliseconds, is over.
  wait.parameters = {{"changed-from", "lnkWWW"}, {"wait", "1500"}};
  std::thread link([&] {
    std::this_thread::sleep_for(30ms);
    // A change to another item must not end the wait. If it did, Handle would return "lnkWWW"
    // instead of the new text.
    board.Set(3, "another item");
    board.Set(4, "answer,0,1");
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(routes.Handle(wait).body, "answer,0,1");
  link.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms) << "answered when it changed";

  wait.parameters = {{"changed-from", "answer,0,1"}, {"wait", "20"}};
  EXPECT_EQ(routes.Handle(wait).body, "answer,0,1") << "unchanged after the wait";
}

TEST_F(LinkRoutesTest, TheGatewayExecutesAGetRequestLineAndReturnsTheAnswerPage) {
  home.Write("linkr1.htm", "<p>answer</p>");
  std::thread link;
  // Plays the link from a second thread, with a short delay so that Handle is normally already
  // waiting when the reply comes. The join after Handle needs this hook to have run: had the
  // request been refused before the command was handed on, joining the empty thread object would
  // throw.
  onExecute = [&](const std::string&) {
    link = std::thread([&] {
      std::this_thread::sleep_for(10ms);
      // The reply begins with the path of the answer file, and the body sent to the client is that
      // file's content, not the reply text.
      gateway.Replied(1, home.File("linkr1.htm") + ",0,5");
    });
  };
  HttpRequest request;
  request.method = "GET";
  request.path = "/calc";
  request.query = "CALC=1%2B1&x=2";
  request.remoteAddress = "192.0.2.7";  // the gateway serves every peer
  const HttpReply reply = routes.Handle(request);
  link.join();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.contentType, "text/html; charset=utf-8");
  EXPECT_EQ(reply.body, "<p>answer</p>");
  ASSERT_EQ(executed.size(), 1u);
  // The command is the request number followed by the request line. The query stays as it was
  // sent: %2B is not decoded on this path, unlike the field the calculator records.
  EXPECT_EQ(executed[0], "1 GET /calc?CALC=1%2B1&x=2 HTTP/1.1");
}

// An answer file that is a link (planted in the answer folder) is not read through.
TEST_F(LinkRoutesTest, AnAnswerFileThatIsALinkIsNotRead) {
  // File name and reply text are those of the test before, so the different outcome comes from the
  // file being a symbolic link.
  std::filesystem::create_symlink(home.File("secret.txt"), home.File("linkr1.htm"));
  std::thread link;
  onExecute = [&](const std::string&) {
    link = std::thread([&] { gateway.Replied(1, home.File("linkr1.htm") + ",0,5"); });
  };
  const HttpReply reply = Post("/calc", "CALC=1");
  link.join();
  EXPECT_EQ(reply.status, 404);
  EXPECT_THAT(reply.body, Not(HasSubstr("secret")));
}

TEST_F(LinkRoutesTest, TheGatewayRefusesOtherBodiesAndSaysWhenNoAnswerCame) {
  HttpRequest request;
  request.method = "POST";
  request.path = "/calc";
  request.body = "CALC=1";
  request.contentType = "multipart/form-data; boundary=x";
  EXPECT_EQ(routes.Handle(request).status, 415);
  // Nobody calls Replied, so the wait runs out. The request's number may stay taken after that,
  // but the gateway has ten, so the 503 below comes from the full queue.
  EXPECT_EQ(Post("/calc", "CALC=1").status, 504) << "no reply within the gateway's timeout";
  queueFull = true;
  EXPECT_EQ(Post("/calc", "CALC=1").status, 503);
}

TEST_F(LinkRoutesTest, OnlyTheAllowListIsServed) {
  // Most of the refused files do exist in the home folder, so their 404 comes from the rules and
  // not from a missing file. In web/ the extension, a leading dot, parent steps, backslashes and a
  // link's target all count; outside it only particular page names are served.
  const struct {
    const char* path;
    int status;
    const char* type;
    const char* body;
  } cases[] = {
      {"/", 200, "text/html; charset=utf-8", "index"},
      {"/torvane1.htm", 200, "text/html; charset=utf-8", "index"},
      {"/torvanec.htm", 200, "text/html; charset=utf-8", "constants"},
      {"/torvanee.htm", 404, nullptr, nullptr},  // not written yet
      {"/web/style.css", 200, "text/css; charset=utf-8", "body{}"},
      {"/web/scripts/calc.js", 200, "text/javascript; charset=utf-8", "sdo()"},
      {"/web/page.htm", 200, "text/html; charset=utf-8", "<p>page</p>"},
      {"/web/same.css", 200, "text/css; charset=utf-8", "body{}"},  // a link within web/
      {"/TORVANE.INI", 404, nullptr, nullptr},
      {"/torvane.ht_", 404, nullptr, nullptr},
      {"/secret.txt", 404, nullptr, nullptr},
      {"/web/copy.INI", 404, nullptr, nullptr},
      {"/web/.hidden", 404, nullptr, nullptr},
      {"/web/../TORVANE.INI", 404, nullptr, nullptr},
      {"/web/scripts/../../secret.txt", 404, nullptr, nullptr},
      {"/web//etc/passwd", 404, nullptr, nullptr},
      {"/web/out.txt", 404, nullptr, nullptr},  // a link out of web/
      {"/web/db.txt", 404, nullptr, nullptr},   // a link to the database
      {"/web/", 404, nullptr, nullptr},
      {"/web/scripts", 404, nullptr, nullptr},
      {"/web\\..\\secret.txt", 404, nullptr, nullptr},
      {"/etc/passwd", 404, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const HttpReply reply = Get(c.path);
    EXPECT_EQ(reply.status, c.status) << c.path;
    // Type and body are null for the refused paths, and comparing a std::string with a null
    // pointer is undefined.
    if (c.status != 200) continue;
    EXPECT_EQ(reply.contentType, c.type) << c.path;
    EXPECT_EQ(reply.body, c.body) << c.path;
  }
  EXPECT_EQ(Post("/torvane1.htm", "").status, 405);
}

// Requests as browsers and programs send them from this machine and from elsewhere.
struct SiteRequest {
  // Also becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::string method;
  std::string path;
  std::string form;  // the query of a GET, the body of a POST
  HttpHeaders headers;
  int status;
  // Left empty it checks nothing, since every body contains the empty text.
  std::string holds = "";    // a text the reply holds
  bool page = false;         // an HTML page of the site (a refusal's or an answer)
  HttpHeaders carries = {};  // headers the reply carries
  // Checked both ways: with false, the test fails if any command was handed on, so a refusal that
  // came too late would be noticed.
  bool reachesTheLink = false;
};

// GoogleTest finds this function through the argument's type. Without it, a failure would show the
// case as raw bytes.
void PrintTo(const SiteRequest& c, std::ostream* out) {
  *out << c.name;
}

// Takes WithParamInterface and not TestWithParam, because LinkRoutesTest already derives from
// testing::Test and a second Test base would be ambiguous.
class SiteRequestTest : public LinkRoutesTest, public testing::WithParamInterface<SiteRequest> {};

TEST_P(SiteRequestTest, IsAnsweredOrRefusedAsItShould) {
  const SiteRequest& c = GetParam();
  HttpRequest request;
  request.method = c.method;
  request.path = c.path;
  // The peer is loopback in every case, so requests to /link pass the peer check and their status
  // depends on the headers, the method and the path.
  request.remoteAddress = "127.0.0.1";
  request.headers = c.headers;
  if (c.method == "POST") {
    request.body = c.form;
    // The routes read the type from a field of its own, so a type among the case's headers is
    // copied there. A case that names none gets the usual form type, which keeps the 415 for the
    // case that asks for it.
    request.contentType = std::string(HeaderValue(c.headers, "Content-Type"));
    if (request.contentType.empty()) request.contentType = "application/x-www-form-urlencoded";
  } else {
    request.query = c.form;
  }
  // These routes have the calculator: a calculation that is let through gives 200 at once, while a
  // contribution still goes to the gateway, where nobody replies.
  const HttpReply reply = calculating.Handle(request);
  EXPECT_EQ(reply.status, c.status);
  EXPECT_THAT(reply.body, testing::HasSubstr(c.holds));
  // Searching backwards from position 0 can match only at the start, so this asks whether the type
  // begins with text/html, whatever charset follows.
  EXPECT_EQ(reply.contentType.rfind("text/html", 0) == 0, c.page) << reply.contentType;
  // In this block the local `home` hides the fixture's folder of the same name.
  if (c.page && reply.status >= 400) {
    // Under a host name this server refuses, "/" would be refused again.
    const std::string home = reply.status == 421 ? "http://127.0.0.1:8642/" : "/";
    EXPECT_THAT(reply.body, testing::HasSubstr("<a href=\"" + home + "\">Back")) << "a way back";
    // The site's files are refused under that name as well: the page does not name them.
    EXPECT_EQ(reply.body.find("/web/torvane.css") != std::string::npos, reply.status != 421);
  }
  // Only the listed headers are compared; others in the reply are allowed.
  for (const auto& [name, value] : c.carries) {
    EXPECT_EQ(HeaderValue(reply.headers, name), value) << name;
  }
  EXPECT_EQ(!executed.empty(), c.reachesTheLink);
}

const HttpHeaders kBrowser = {{"Host", "127.0.0.1:8642"}, {"Accept", "text/html,*/*;q=0.8"}};
// Appends without replacing, so a case that needs another Host or Accept must list its headers
// itself instead of calling this.
HttpHeaders Browser(HttpHeaders more) {
  HttpHeaders headers = kBrowser;
  headers.insert(headers.end(), more.begin(), more.end());
  return headers;
}
// The MODIFY field makes this a contribution. The pass field alone is enough to have a GET
// refused, as PasswordInTheAddress shows with CALC=1&pass=secret.
const std::string kContribution =
    "MODIFY=a%3D1&user=ann%40example.org&name=Ann&pass=secret&GO=Store";

// Several cases differ in one header only, to show which one decides. Origin "null" alone gives
// 403, with Sec-Fetch-Site same-origin 200, with cross-site 403 again. A foreign Origin stops a
// POST but not a GET calculation, which changes nothing. ContributionPosted expects 504 because it
// passed every check and was handed on, but no reply came. The function at the end names each test
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, SiteRequestTest,
    testing::Values(
        // DNS rebinding: a name of elsewhere that resolves to this machine.
        SiteRequest{"HostOfAnotherSite",
                    "GET",
                    "/",
                    "",
                    {{"Host", "attacker.example"}, {"Accept", "text/html"}},
                    421,
                    "attacker.example",
                    true},
        SiteRequest{
            "HostOfAnotherSiteOnOurPort", "GET", "/", "", {{"Host", "attacker.example:8642"}}, 421},
        SiteRequest{"HostOfAnotherSiteOnTheLink",
                    "GET",
                    "/link/item/1",
                    "",
                    {{"Host", "attacker.example:8642"}},
                    421},
        SiteRequest{"Localhost", "GET", "/", "", {{"Host", "localhost:8642"}}, 200, "index", true},
        SiteRequest{
            "LocalhostWithoutThePort", "GET", "/", "", {{"Host", "LocalHost"}}, 200, "index", true},
        SiteRequest{"LoopbackAddress", "GET", "/", "", {{"Host", "127.0.0.1"}}, 200, "index", true},
        SiteRequest{
            "LoopbackOfIpVersionSix", "GET", "/", "", {{"Host", "[::1]:8642"}}, 200, "index", true},
        SiteRequest{"UnbracketedAddress", "GET", "/", "", {{"Host", "::1"}}, 421},
        // A proxy on this machine (nginx in front) forwards the port the browser used.
        SiteRequest{"LocalhostOnAnotherPort",
                    "GET",
                    "/",
                    "",
                    {{"Host", "localhost:3000"}},
                    200,
                    "index",
                    true},
        SiteRequest{
            "TheProxysName", "GET", "/", "", {{"Host", "calc.example.org"}}, 200, "index", true},
        // Cross-site requests that would change something.
        SiteRequest{"ExecuteFromAnotherSite",
                    "POST",
                    "/link/execute",
                    "1 GET /calc?CALC=1",
                    {{"Host", "127.0.0.1:8642"},
                     {"Origin", "http://evil.example"},
                     {"Content-Type", "text/plain"}},
                    403},
        SiteRequest{"ContributionFromAnotherSite", "POST", "/calc", kContribution,
                    Browser({{"Origin", "https://evil.example"}}), 403, "other sites", true},
        SiteRequest{"CalculationPostedFromAnotherSite", "POST", "/calc", "CALC=1",
                    Browser({{"Origin", "http://evil.example"}}), 403, "", true},
        SiteRequest{"NullOrigin", "POST", "/calc", "CALC=1", Browser({{"Origin", "null"}}), 403, "",
                    true},
        // A browser's form post under no-referrer: only the fetch metadata names the site.
        SiteRequest{"NullOriginFromThisSite", "POST", "/calc", "CALC=1",
                    Browser({{"Origin", "null"}, {"Sec-Fetch-Site", "same-origin"}}), 200,
                    "answer of 1", true},
        SiteRequest{"NullOriginFromAnotherSite", "POST", "/calc", "CALC=1",
                    Browser({{"Origin", "null"}, {"Sec-Fetch-Site", "cross-site"}}), 403, "", true},
        SiteRequest{"AnotherPortOfThisMachine", "POST", "/calc", "CALC=1",
                    Browser({{"Origin", "http://localhost:3000"}}), 403, "", true},
        SiteRequest{"CrossSiteByFetchMetadata", "POST", "/calc", "CALC=1",
                    Browser({{"Sec-Fetch-Site", "cross-site"}}), 403, "", true},
        SiteRequest{"SameSiteByFetchMetadata", "POST", "/calc", "CALC=1",
                    Browser({{"Sec-Fetch-Site", "same-site"}}), 403, "", true},
        SiteRequest{
            "PostedFromThisSite",
            "POST",
            "/calc",
            "CALC=1",
            Browser({{"Origin", "http://127.0.0.1:8642"}, {"Sec-Fetch-Site", "same-origin"}}),
            200,
            "answer of 1",
            true,
            {{"Cache-Control", "no-store"}}},
        SiteRequest{"PostedThroughTheProxy",
                    "POST",
                    "/calc",
                    "CALC=1",
                    {{"Host", "calc.example.org"}, {"Origin", "https://calc.example.org"}},
                    200,
                    "answer of 1",
                    true},
        SiteRequest{"PostedByAProgram",
                    "POST",
                    "/calc",
                    "CALC=1",
                    {{"Host", "127.0.0.1:8642"}},
                    200,
                    "answer of 1",
                    true},
        SiteRequest{"ExecutedByAProgram",
                    "POST",
                    "/link/execute",
                    "1 GET /calc?CALC=1",
                    {{"Host", "127.0.0.1:8642"}},
                    204,
                    "",
                    false,
                    {},
                    true},
        SiteRequest{"ReadFromAnotherSite", "GET", "/calc", "CALC=1",
                    Browser({{"Origin", "http://evil.example"}}), 200, "answer of 1", true},
        // A reaction is answered as a calculation is; a request that asks for neither is not.
        SiteRequest{"ReactionAlone", "POST", "/calc", "REACTION=Fe+%2B+O2+%3D+Fe2O3",
                    Browser({{"Origin", "http://127.0.0.1:8642"}}), 200, "answer of", true},
        SiteRequest{"ReactionByAddress", "GET", "/calc", "REACTION=H2+%3D+H&AMOUNT%3AH2=1",
                    kBrowser, 200, "answer of", true},
        SiteRequest{"NeitherCalculationNorReaction", "GET", "/calc", "x=1&AMOUNT%3AH2=1", kBrowser,
                    404, "no answer", true},
        // Contributions by POST only: a password never in an address.
        SiteRequest{"ContributionInTheAddress", "GET", "/calc", kContribution, kBrowser, 400,
                    "POST", true},
        SiteRequest{"PasswordInTheAddress", "GET", "/calc", "CALC=1&pass=secret", kBrowser, 400,
                    "POST", true},
        SiteRequest{"ContributionPosted",
                    "POST",
                    "/calc",
                    kContribution,
                    Browser({{"Origin", "http://127.0.0.1:8642"}}),
                    504,
                    "No answer in time",
                    true,
                    {},
                    true},
        // Methods, refusals and what a browser may keep.
        SiteRequest{"OtherMethodOnAPage",
                    "PUT",
                    "/",
                    "",
                    kBrowser,
                    405,
                    "",
                    true,
                    {{"Allow", "GET, HEAD"}}},
        SiteRequest{"OtherMethodOnTheCalculator",
                    "DELETE",
                    "/calc",
                    "",
                    kBrowser,
                    405,
                    "",
                    true,
                    {{"Allow", "GET, POST"}}},
        SiteRequest{"GetOfExecute",
                    "GET",
                    "/link/execute",
                    "",
                    kBrowser,
                    405,
                    "Method not allowed\n",
                    false,
                    {{"Allow", "POST"}}},
        SiteRequest{"NotFoundForABrowser",
                    "GET",
                    "/nothing",
                    "",
                    kBrowser,
                    404,
                    "Not found",
                    true,
                    {{"Cache-Control", "no-store"}}},
        SiteRequest{"NotFoundForAProgram",
                    "GET",
                    "/nothing",
                    "",
                    {{"Host", "127.0.0.1"}, {"Accept", "*/*"}},
                    404,
                    "Not found\n"},
        SiteRequest{"NotFoundOnTheLinkForABrowser", "GET", "/link/nothing", "", kBrowser, 404,
                    "Not found\n"},
        SiteRequest{"WrongFormType", "POST", "/calc", "CALC=1",
                    Browser({{"Content-Type", "text/plain"}}), 415, "urlencoded", true},
        SiteRequest{"SiteFile",
                    "GET",
                    "/web/style.css",
                    "",
                    kBrowser,
                    200,
                    "body{}",
                    false,
                    {{"Cache-Control", "no-cache"}}}),
    [](const testing::TestParamInfo<SiteRequest>& info) { return info.param.name; });

TEST_F(LinkRoutesTest, ABrowsersCopyOfASiteFileIsConfirmedWithoutItsBody) {
  const HttpReply first = Get("/web/style.css");
  const std::string tag(HeaderValue(first.headers, "ETag"));
  const std::string modified(HeaderValue(first.headers, "Last-Modified"));
  ASSERT_FALSE(tag.empty());
  ASSERT_THAT(modified, testing::EndsWith(" GMT"));
  // Sends the conditional headers alone, so the answers below differ only by them and by the state
  // of the file.
  const auto conditional = [&](HttpHeaders headers) {
    HttpRequest request;
    request.method = "GET";
    request.path = "/web/style.css";
    request.headers = std::move(headers);
    return routes.Handle(request);
  };
  // The header may list several tags, and one match among them is enough. The 304 has no body but
  // repeats the tag.
  const HttpReply same = conditional({{"If-None-Match", "\"other\", " + tag}});
  EXPECT_EQ(same.status, 304);
  EXPECT_EQ(same.body, "");
  EXPECT_EQ(HeaderValue(same.headers, "ETag"), tag);
  EXPECT_EQ(conditional({{"If-Modified-Since", modified}}).status, 304);
  // The date alone would give 304, as the line before shows. A tag that does not match outranks
  // it, so the file is sent again.
  EXPECT_EQ(conditional({{"If-None-Match", "\"other\""}, {"If-Modified-Since", modified}}).status,
            200)
      << "the tag decides";
  EXPECT_EQ(conditional({{"If-Modified-Since", "Thu, 01 Jan 1970 00:00:00 GMT"}}).status, 200);
  // The rewrite usually falls into the same second as the first version, and Last-Modified counts
  // whole seconds. The change is therefore checked by the tag, which has to differ even then.
  home.Write("web/style.css", "body{color:red}");
  const HttpReply changed = conditional({{"If-None-Match", tag}});
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "body{color:red}");
}

TEST_F(LinkRoutesTest, CalculationsAreAnsweredAtOnceAndEverythingThatWaitsIsNot) {
  // Puts the form where its method carries it: into the body of a POST, otherwise into the query.
  const auto request = [](std::string method, std::string path, std::string form = "",
                          std::map<std::string, std::string> parameters = {}) {
    HttpRequest r;
    r.method = method;
    r.path = path;
    (method == "POST" ? r.body : r.query) = form;
    r.contentType = "application/x-www-form-urlencoded";
    r.parameters = std::move(parameters);
    return r;
  };
  // What matters is whether Handle could block. A calculation blocks only without the calculator,
  // a contribution in both cases. %4D is an encoded M, so the fourth form holds MODIFY beside CALC
  // and counts as a contribution: field names are decoded before the choice. An item request
  // blocks only with a wait above 0, and execute hands its command on without awaiting an answer.
  const struct {
    HttpRequest request;
    bool calculating;  // answered at once with the calculator set
    bool plain;        // without it
  } cases[] = {
      {request("GET", "/calc", "CALC=1%2B1"), true, false},
      {request("POST", "/calc", "CALC=1&NM=0"), true, false},
      {request("POST", "/calc", kContribution), false, false},
      {request("POST", "/calc", "CALC=1&%4DODIFY=a"), false, false},
      {request("GET", "/link/item/3", "", {{"changed-from", ""}, {"wait", "5000"}}), false, false},
      {request("GET", "/link/item/3", "", {{"changed-from", ""}, {"wait", "0"}}), true, true},
      {request("GET", "/link/item/3"), true, true},
      {request("POST", "/link/execute", "1 GET /calc?CALC=1"), true, true},
      {request("GET", "/web/style.css", ""), true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(calculating.AnswersAtOnce(c.request), c.calculating)
        << c.request.method << " " << c.request.path << "?" << c.request.query << c.request.body;
    EXPECT_EQ(routes.AnswersAtOnce(c.request), c.plain) << c.request.path;
  }
  // The calculator gets the form's fields as the link decodes them, and nothing reaches the link.
  EXPECT_EQ(calculating.Handle(cases[0].request).body, "<p>answer of 1+1</p>");
  EXPECT_EQ(calculating.Handle(cases[1].request).body, "<p>answer of 1</p>");
  // The fields arrive decoded and in the order of the two Handle calls; the AnswersAtOnce calls in
  // the loop calculated nothing.
  EXPECT_THAT(calculated, ElementsAre("1+1", "1"));
  EXPECT_THAT(executed, IsEmpty());
}

TEST_F(LinkRoutesTest, LinkItemWaitsAreCappedAndEndWhenTheClientHasGone) {
  HttpRequest wait;
  wait.method = "GET";
  wait.path = "/link/item/4";
  wait.remoteAddress = "127.0.0.1";
  // Item 4 was never set and reads as the empty text, which equals changed-from. No change can end
  // these waits, only the time or the client's leaving.
  wait.parameters = {{"changed-from", ""}, {"wait", "1500"}};
  std::atomic<bool> gone{false};
  // Asked from the waiting threads while the test's thread sets the flag, hence the atomic.
  wait.peerGone = [&] { return gone.load(); };
  // Two waits at once are allowed (the calculating routes' limit); a third is refused at once.
  std::vector<std::thread> waiting;
  std::atomic<int> answered{0};
  for (int i = 0; i < 2; ++i) {
    waiting.emplace_back([&] {
      if (calculating.Handle(wait).status == 200) ++answered;
    });
  }
  // Gives both threads time to enter their waits. If the request below came first, it would take
  // one of the two places and not be refused.
  std::this_thread::sleep_for(50ms);
  // About 50 ms of the 1500 have passed, so waits that ran their full time would need some 1450 ms
  // more. Finishing in under 1000 ms shows that they were cut short.
  const auto start = std::chrono::steady_clock::now();
  const HttpReply third = calculating.Handle(wait);
  EXPECT_EQ(third.status, 503);
  EXPECT_EQ(third.body, "Too many clients wait for link items; try again\n");
  gone = true;  // both clients close their connections
  for (auto& thread : waiting)
    thread.join();
  EXPECT_EQ(answered, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms) << "ended when the clients went";
  // The threads read `wait` through a reference, so it is changed only after they were joined. The
  // callback is removed because it would still report the client as gone.
  wait.peerGone = nullptr;
  wait.parameters["wait"] = "10";
  EXPECT_EQ(calculating.Handle(wait).status, 200) << "the waits are counted down again";
}

TEST(ServedHosts, NamesThisServerAloneOrWithItsPort) {
  // The first name is given without a port and is accepted bare or with the server's own port; the
  // second adds port 8443 for the same host. Case does not matter.
  ServedHosts hosts("192.0.2.5", {"calc.example.org", "Calc.Example.org:8443"});
  hosts.SetPort(8642);
  for (const char* host :
       {"localhost", "localhost:8642", "127.0.0.1:8642", "[::1]", "[::1]:8642", "192.0.2.5",
        "192.0.2.5:8642", "calc.example.org", "CALC.example.org:8642", "calc.example.org:8443",
        "localhost:8643", "127.0.0.1:8080"}) {
    EXPECT_TRUE(hosts.Names(host)) << host;
  }
  // Names are compared whole: a trailing dot, a further label in front or another 127 address does
  // not match, and an IPv6 address needs its brackets. A colon must be followed by a port of
  // digits.
  for (const char* host : {"", "attacker.example", "calc.example.org:8444", "localhost.",
                           "127.0.0.2", "::1", "[::1", "[::1]x", "localhost:", "localhost:86a2",
                           "192.0.2.5:80", "evil.calc.example.org", "localhost:8642:1"}) {
    EXPECT_FALSE(hosts.Names(host)) << host;
  }
  for (const char* origin :
       {"http://localhost:8642", "https://calc.example.org", "HTTP://127.0.0.1:8642"}) {
    EXPECT_TRUE(hosts.IsOwnOrigin(origin)) << origin;
  }
  // An origin is held to more than a host name: it needs http or https, a host and no path. Its
  // port counts for localhost too, so port 3000 is refused here although Names accepts that host
  // with any port.
  for (const char* origin : {"null", "http://evil.example", "file://localhost", "localhost:8642",
                             "http://localhost:8642/page", "http://", "http://localhost:3000"}) {
    EXPECT_FALSE(hosts.IsOwnOrigin(origin)) << origin;
  }
  // Behind a proxy on this machine the page comes from where the request went.
  EXPECT_TRUE(hosts.IsOwnOrigin("http://127.0.0.1:8080", "127.0.0.1:8080"));
  // The second argument is the host the request was sent to. An origin equal to it is accepted,
  // but only if it is also a host this server answers for; the port 9999 here matches neither 8080
  // nor the server's 8642.
  EXPECT_FALSE(hosts.IsOwnOrigin("http://127.0.0.1:9999", "127.0.0.1:8080"));
  EXPECT_FALSE(hosts.IsOwnOrigin("http://attacker.example", "attacker.example"))
      << "a host this server does not answer for";
  // Commas and blanks both separate, and several in a row count as one, so the two blanks before c
  // give no empty name.
  EXPECT_THAT(ServedHosts::ParseNames(" a.example, b.example:8443  c "),
              ElementsAre("a.example", "b.example:8443", "c"));
  ServedHosts everywhere("0.0.0.0");
  EXPECT_FALSE(everywhere.Names("0.0.0.0")) << "an address that listens everywhere names none";
}

// Where a page refused for its host name leads back to: an address each server answers for.
TEST(ServedHosts, TheHomeAddressIsOneThisServerAnswersFor) {
  // A particular listening address is used itself, with brackets for IPv6 and the port written
  // even when it is 80. A server that listens everywhere has no such address: it takes its first
  // given name, adding its own port unless the name brings one, or localhost if there are no
  // names.
  const struct {
    const char* address;
    std::vector<std::string> names;
    int port;
    const char* home;
  } cases[] = {
      {"127.0.0.1", {"calc.example.org"}, 8642, "http://127.0.0.1:8642/"},
      {"::1", {}, 8642, "http://[::1]:8642/"},
      {"192.0.2.5", {}, 80, "http://192.0.2.5:80/"},
      {"0.0.0.0", {"calc.example.org", "b.example"}, 8642, "http://calc.example.org:8642/"},
      {"::", {"calc.example.org:8443"}, 8642, "http://calc.example.org:8443/"},
      {"0.0.0.0", {}, 8642, "http://localhost:8642/"},
  };
  for (const auto& c : cases) {
    ServedHosts hosts(c.address, c.names);
    hosts.SetPort(c.port);
    EXPECT_EQ(hosts.HomeAddress(), c.home) << c.address;
    const std::string home = hosts.HomeAddress();
    const std::string authority = home.substr(7, home.size() - 8);  // without http:// and the /
    // The address offered must itself be accepted as a host, or the way back from a refused page
    // would lead to the same refusal.
    EXPECT_TRUE(hosts.Names(authority)) << c.home;
  }
}

}  // namespace
}  // namespace torvane
