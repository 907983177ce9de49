#include "weblink/LinkRoutes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "support/TempDirectory.h"
#include "weblink/GatewayRequests.h"
#include "weblink/LinkItemBoard.h"
#include "weblink/PeerAddress.h"
#include "weblink/ServedHosts.h"
#include "weblink/SiteFiles.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TempDirectory;

TEST(PeerAddress, OnlyLoopbackAddressesAreLoopback) {
  for (const char* address : {"127.0.0.1", "127.1.2.3", "::1", "::ffff:127.0.0.1"}) {
    EXPECT_TRUE(IsLoopbackAddress(address)) << address;
  }
  for (const char* address : {"128.0.0.1", "10.0.0.1", "0.0.0.0", "::", "::ffff:10.0.0.1",
                              "fe80::1", "", "localhost", "127.0.0.1 "}) {
    EXPECT_FALSE(IsLoopbackAddress(address)) << address;
  }
}

class LinkRoutesTest : public testing::Test {
 protected:
  LinkRoutesTest() : site(home.Path()) {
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
    request.contentType = "application/x-www-form-urlencoded";
    return routes.Handle(request);
  }

  TempDirectory home;
  LinkItemBoard board;
  GatewayRequests gateway{1, 10};
  SiteFiles site;
  ServedHosts hosts;
  std::vector<std::string> executed;
  bool queueFull = false;
  std::function<void(const std::string&)> onExecute;
  LinkRoutes routes{{[this](std::string command) {
                       if (queueFull) return false;
                       executed.push_back(command);
                       if (onExecute) onExecute(command);
                       return true;
                     },
                     board, gateway, site, hosts},
                    {100ms, 2000ms}};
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
  EXPECT_EQ(Post("/link/execute", "10001 GET /calc?CALC=1").status, 400);
  EXPECT_EQ(Get("/link/execute").status, 405);
  queueFull = true;
  EXPECT_EQ(Post("/link/execute", "2 GET /calc?CALC=1").status, 503);
  EXPECT_THAT(executed, ElementsAre("-3"));
}

TEST_F(LinkRoutesTest, LinkItemsAreReadAndWaitedFor) {
  EXPECT_EQ(Get("/link/item/4").body, "") << "no such item";
  board.Set(4, "lnkWWW");
  EXPECT_EQ(Get("/link/item/4").body, "lnkWWW");
  EXPECT_EQ(Get("/link/item/x").status, 404);
  EXPECT_EQ(Get("/link/item/10001").status, 404);

  HttpRequest wait;
  wait.method = "GET";
  wait.path = "/link/item/4";
  wait.remoteAddress = "127.0.0.1";
  wait.parameters = {{"changed-from", "lnkWWW"}, {"wait", "1500"}};
  std::thread link([&] {
    std::this_thread::sleep_for(30ms);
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
  onExecute = [&](const std::string&) {
    link = std::thread([&] {
      std::this_thread::sleep_for(10ms);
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
  EXPECT_EQ(executed[0], "1 GET /calc?CALC=1%2B1&x=2 HTTP/1.1");
}

TEST_F(LinkRoutesTest, TheGatewayRefusesOtherBodiesAndSaysWhenNoAnswerCame) {
  HttpRequest request;
  request.method = "POST";
  request.path = "/calc";
  request.body = "CALC=1";
  request.contentType = "multipart/form-data; boundary=x";
  EXPECT_EQ(routes.Handle(request).status, 415);
  EXPECT_EQ(Post("/calc", "CALC=1").status, 504) << "no reply within the gateway's timeout";
  queueFull = true;
  EXPECT_EQ(Post("/calc", "CALC=1").status, 503);
}

TEST_F(LinkRoutesTest, OnlyTheAllowListIsServed) {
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
    if (c.status != 200) continue;
    EXPECT_EQ(reply.contentType, c.type) << c.path;
    EXPECT_EQ(reply.body, c.body) << c.path;
  }
  EXPECT_EQ(Post("/torvane1.htm", "").status, 405);
}

}  // namespace
}  // namespace torvane
