#include "weblink/LinkHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>

namespace torvane {
namespace {

using namespace std::chrono_literals;

HttpServerSettings AnyPort(int threads = 4) {
  HttpServerSettings settings;
  settings.port = 0;
  settings.threads = threads;
  return settings;
}

HttpReply Echo(const HttpRequest& request) {
  return {200, "text/plain; charset=utf-8",
          request.method + " " + request.path + "?" + request.query};
}

TEST(LinkHttpServer, ASecondServerCannotTakeThePort) {
  LinkHttpServer first(AnyPort(), Echo);
  ASSERT_TRUE(first.Start());
  HttpServerSettings same = AnyPort();
  same.port = first.Port();
  LinkHttpServer second(same, Echo);
  EXPECT_FALSE(second.Start()) << "two programs would share the link's connections";
}

TEST(LinkHttpServer, RequestsReachTheHandlerWithTheirRawQuery) {
  LinkHttpServer server(AnyPort(), Echo);
  ASSERT_TRUE(server.Start());
  httplib::Client client("127.0.0.1", server.Port());
  const auto reply = client.Get("/calc?CALC=1%2B1&x=2");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "GET /calc?CALC=1%2B1&x=2");
  EXPECT_EQ(reply->get_header_value("X-Content-Type-Options"), "nosniff");
  const auto refused = client.Post("/calc", std::string(70 * 1024, 'a'), "text/plain");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413);
  EXPECT_EQ(refused->get_header_value("Content-Security-Policy"), kContentSecurityPolicy);
}

// A client that never finishes its request holds no worker, and its connection only until the
// wait ends.
TEST(LinkHttpServer, ASlowClientHoldsUpNobody) {
  HttpServerSettings settings = AnyPort(2);
  settings.waitMilliseconds = 300;
  LinkHttpServer server(settings, Echo);
  ASSERT_TRUE(server.Start());

  const int slow = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string partial = "GET /calc?CALC=1 HTTP/1.1\r\nHost: x\r\n";
  ASSERT_EQ(::send(slow, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));

  httplib::Client client("127.0.0.1", server.Port());
  const auto reply = client.Get("/other");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "GET /other?");

  timeval wait{5, 0};
  ::setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char buffer[256];
  ssize_t received = 0;
  while ((received = ::recv(slow, buffer, sizeof buffer, 0)) > 0) {
  }
  EXPECT_EQ(received, 0) << "the server closed the slow connection";
  ::close(slow);
}

}  // namespace
}  // namespace torvane
