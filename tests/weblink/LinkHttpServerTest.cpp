// The link's HTTP server on a loopback port of its own: what it answers to requests no browser
// sends (heads and bodies beyond the limits, garbage, ten thousand header lines, chunked and
// pipelined requests), and that clients which send slowly, connections left idle and more
// connections than the limit hold up no one else.

#include "weblink/LinkHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAreArray;
using testing::HasSubstr;

HttpServerSettings AnyPort(int threads = 4) {
  HttpServerSettings settings;
  settings.port = 0;
  settings.threads = threads;
  return settings;
}

HttpReply Echo(const HttpRequest& request) {
  return {200, "text/plain; charset=utf-8",
          request.method + " " + request.path + "?" + request.query + " " +
              std::to_string(request.body.size())};
}

// A client's connection, written and read byte for byte.
class RawConnection {
 public:
  explicit RawConnection(int port) : descriptor_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  RawConnection(RawConnection&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)), connected_(other.connected_) {}
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return connected_; }
  int Descriptor() const { return descriptor_; }
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }
  void EndSending() { ::shutdown(descriptor_, SHUT_WR); }
  // What arrives until the server closes the connection, or until nothing more came for wait.
  std::string Receive(std::chrono::milliseconds wait = 5000ms) {
    std::string received;
    char buffer[4096];
    pollfd watched{descriptor_, POLLIN, 0};
    while (::poll(&watched, 1, static_cast<int>(wait.count())) > 0) {
      const ssize_t got = ::recv(descriptor_, buffer, sizeof buffer, 0);
      if (got <= 0) {
        closed_ = true;
        break;
      }
      received.append(buffer, static_cast<std::size_t>(got));
    }
    return received;
  }
  // Whether the server closed the connection (seen by the last Receive).
  bool Closed() const { return closed_; }

 private:
  int descriptor_;
  bool connected_ = false;
  bool closed_ = false;
};

// The status codes of the answers in what a connection received, in order.
std::vector<int> Statuses(const std::string& received) {
  std::vector<int> statuses;
  for (std::size_t at = received.find("HTTP/1.1 "); at != std::string::npos;
       at = received.find("HTTP/1.1 ", at + 1)) {
    statuses.push_back(std::atoi(received.c_str() + at + 9));
  }
  return statuses;
}

std::string Get(const std::string& target, const std::string& headers = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n";
}

std::string Post(std::size_t length, const std::string& body, const std::string& headers = "") {
  return "POST /calc HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: " +
         std::to_string(length) + "\r\n" + headers + "\r\n" + body;
}

std::string Repeated(const std::string& part, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i)
    text += part;
  return text;
}

struct Exchange {
  const char* name;
  std::string request;
  std::vector<int> statuses;  // of the answers, in order
  bool closes = false;        // the server then ends the connection
};

void PrintTo(const Exchange& c, std::ostream* out) {
  *out << c.name;
}

class HttpExchangeTest : public testing::TestWithParam<Exchange> {};

TEST_P(HttpExchangeTest, IsAnsweredWithItsStatus) {
  const Exchange& c = GetParam();
  LinkHttpServer server(AnyPort(), Echo);
  ASSERT_TRUE(server.Start());
  RawConnection connection(server.Port());
  ASSERT_TRUE(connection.Connected());
  ASSERT_TRUE(connection.Send(c.request));
  const std::string received = connection.Receive(c.closes ? 5000ms : 500ms);
  EXPECT_THAT(Statuses(received), ElementsAreArray(c.statuses)) << received.substr(0, 300);
  if (c.closes) {
    EXPECT_TRUE(connection.Closed());
  }
  // The server still answers others.
  httplib::Client client("127.0.0.1", server.Port());
  const auto after = client.Get("/after");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

constexpr std::size_t kBodyLimit = 64 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Catalogue, HttpExchangeTest,
    testing::Values(
        Exchange{"PlainRequest", Get("/calc?CALC=1"), {200}},
        Exchange{"HeadBeyondTheLimit",
                 Get("/", "X-Big: " + std::string(40 * 1024, 'a') + "\r\n"),
                 {431},
                 true},
        Exchange{
            "HeadThatNeverEnds", "GET / HTTP/1.1\r\n" + std::string(40 * 1024, 'a'), {431}, true},
        Exchange{
            "TargetBeyondTheLibrarysLimit", Get("/calc?CALC=" + std::string(9000, '1')), {414}},
        Exchange{"BodyAtTheLimit", Post(kBodyLimit, std::string(kBodyLimit, 'a')), {200}},
        Exchange{"BodyOneByteBeyondTheLimit",
                 Post(kBodyLimit + 1, std::string(kBodyLimit + 1, 'a')),
                 {413},
                 true},
        Exchange{"LengthOfAGigabyte", Post(1'000'000'000, "CALC=1"), {413}, true},
        Exchange{"LengthOfTwentyDigits",
                 "POST /calc HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
                 {413},
                 true},
        Exchange{
            "UnreadableLength", "POST /calc HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", {400}, true},
        Exchange{
            "GarbageRequestLine", std::string("\x00\x01\x02\xff garbage\r\n\r\n", 16), {400}, true},
        Exchange{"RequestLineWithoutVersion", "GET /calc\r\n\r\n", {400}, true},
        Exchange{"BinaryHeaderValue", Get("/", "X-Bytes: \x80\xfe\xff\x01\r\n"), {200}},
        Exchange{"FiveThousandHeaderLines", Get("/", Repeated("X:1\r\n", 5000)), {200}},
        Exchange{"TenThousandHeaderLines", Get("/", Repeated("X:1\r\n", 10000)), {431}, true},
        Exchange{"ChunkedBody",
                 "POST /calc HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "6\r\nCALC=1\r\n0\r\n\r\n",
                 {200}},
        Exchange{"PipelinedRequests",
                 Get("/a") + Get("/b") + Post(6, "CALC=1") + Get("/c"),
                 {200, 200, 200, 200}},
        Exchange{"ConnectionClose", Get("/", "Connection: close\r\n"), {200}, true},
        Exchange{"HttpOneZeroEndsAfterItsAnswer", "GET / HTTP/1.0\r\n\r\n", {200}, true},
        Exchange{"LineEndsBeforeARequest", "\r\n\r\n" + Get("/a"), {200}},
        Exchange{"ChunksOfABody",
                 "POST /calc HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "3\r\nCAL\r\n3\r\nC=1\r\n0\r\n\r\n" +
                     Get("/next"),
                 {200, 200}},
        Exchange{"ChunksBeyondTheLimit",
                 "POST /calc HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
                     Repeated("8000\r\n" + std::string(0x8000, 'a') + "\r\n", 3),
                 {413},
                 true},
        // Framing that a proxy in front of the server may read otherwise is refused.
        Exchange{"LengthBesideChunked",
                 Post(6, "CALC=1", "Transfer-Encoding: chunked\r\n") + Get("/smuggled"),
                 {400},
                 true},
        Exchange{"BlankBeforeTheColonOfTheLength",
                 "POST /calc HTTP/1.1\r\nHost: x\r\nContent-Length : 6\r\n\r\nCALC=1",
                 {400},
                 true},
        Exchange{"TwoLengths", Post(6, "CALC=1", "Content-Length: 0\r\n"), {400}, true},
        // A GET's body is never taken for the next request.
        Exchange{"BodyOnAGet",
                 "GET /web/torvane.svg HTTP/1.1\r\nHost: x\r\nContent-Length: 40\r\n\r\n"
                 "GET /link/item/1 HTTP/1.1\r\nHost: x\r\n\r\n",
                 {400},
                 true},
        Exchange{"BodyOnAHead",
                 "HEAD / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
                 {400},
                 true},
        Exchange{"NoHost", "GET / HTTP/1.1\r\n\r\n", {400}, true}),
    [](const testing::TestParamInfo<Exchange>& info) { return info.param.name; });

TEST(LinkHttpServer, ASecondServerCannotTakeThePort) {
  LinkHttpServer first(AnyPort(), Echo);
  ASSERT_TRUE(first.Start());
  HttpServerSettings same = AnyPort();
  same.port = first.Port();
  LinkHttpServer second(same, Echo);
  EXPECT_FALSE(second.Start()) << "two programs would share the link's connections";
}

TEST(LinkHttpServer, RequestsReachTheHandlerWithTheirRawQueryAndTheSiteHeaders) {
  LinkHttpServer server(AnyPort(), Echo);
  ASSERT_TRUE(server.Start());
  httplib::Client client("127.0.0.1", server.Port());
  client.set_keep_alive(true);
  const auto reply = client.Get("/calc?CALC=1%2B1&x=2");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "GET /calc?CALC=1%2B1&x=2 0");
  EXPECT_EQ(reply->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(reply->get_header_value("Content-Security-Policy"), kContentSecurityPolicy);
  EXPECT_EQ(reply->get_header_value("Referrer-Policy"), "no-referrer");
  EXPECT_EQ(reply->get_header_value("Keep-Alive"), "timeout=4") << "no max a client could believe";
}

// The gate's refusals are the site's pages for a browser and plain text for a program.
TEST(LinkHttpServer, TheGatesRefusalsAreThePagesOfTheSiteForBrowsers) {
  const std::string html = "Accept: text/html,application/xhtml+xml,*/*;q=0.8\r\n";
  const struct {
    const char* name;
    std::string request;
    int status;
    bool page;
  } cases[] = {
      {"BodyTooLargeForABrowser", Post(kBodyLimit + 1, "", html), 413, true},
      {"BodyTooLargeForAProgram", Post(kBodyLimit + 1, "", "Accept: */*\r\n"), 413, false},
      {"HeadTooLargeForABrowser", Get("/", html + "X: " + std::string(40 * 1024, 'a')), 431, true},
      {"HeadTooLargeForAProgram", Get("/", "X: " + std::string(40 * 1024, 'a')), 431, false},
      {"HeadTooLargeForTheLink",
       "GET /link/item/1 HTTP/1.1\r\n" + html + "X: " + std::string(40 * 1024, 'a'), 431, false},
      {"UnreadableForABrowser", Post(6, "CALC=1", html + "Content-Length: 0\r\n"), 400, true},
  };
  LinkHttpServer server(AnyPort(), Echo);
  ASSERT_TRUE(server.Start());
  for (const auto& c : cases) {
    RawConnection connection(server.Port());
    ASSERT_TRUE(connection.Send(c.request)) << c.name;
    const std::string received = connection.Receive(2000ms);
    EXPECT_THAT(Statuses(received), ElementsAreArray({c.status})) << c.name;
    if (c.page) {
      EXPECT_THAT(received, HasSubstr("Content-Type: text/html")) << c.name;
      EXPECT_THAT(received, HasSubstr("<link rel=\"stylesheet\" href=\"/web/torvane.css\">"))
          << c.name;
      EXPECT_THAT(received, HasSubstr("<a href=\"/\">")) << c.name << ": a way back";
    } else {
      EXPECT_THAT(received, HasSubstr("Content-Type: text/plain")) << c.name;
      EXPECT_THAT(received, testing::Not(HasSubstr("<html"))) << c.name;
    }
    if (c.status != 400) {
      EXPECT_THAT(received, HasSubstr("KiB")) << c.name << ": says the limit";
    }
  }
}

// Heads that announce a body and never send it are held by the gate like any slow request: the
// server's only worker answers others meanwhile.
TEST(LinkHttpServer, HeadsThatAnnounceABodyHoldNoWorker) {
  LinkHttpServer server(AnyPort(1), Echo);
  ASSERT_TRUE(server.Start());
  const std::string form =
      "POST /calc HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n";
  std::vector<RawConnection> held;
  for (const std::string& head : {form + "Transfer-Encoding: chunked\r\n\r\n",
                                  form + "Content-Length: 100\r\nExpect: 100-continue\r\n\r\n",
                                  form + "Transfer-Encoding: chunked\r\n\r\n6\r\nCALC"}) {
    for (int i = 0; i < 4; ++i) {
      held.emplace_back(server.Port());
      ASSERT_TRUE(held.back().Send(head));
    }
  }
  std::this_thread::sleep_for(100ms);
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(1s);
  for (int i = 0; i < 3; ++i) {
    const auto reply = client.Get("/other");
    ASSERT_TRUE(reply) << "no answer beside heads whose body never comes";
    EXPECT_EQ(reply->status, 200);
  }
}

// A client that waits for "100 Continue" before it sends its body.
TEST(LinkHttpServer, ABodyCanFollowTheInterimAnswer) {
  LinkHttpServer server(AnyPort(), Echo);
  ASSERT_TRUE(server.Start());
  RawConnection connection(server.Port());
  ASSERT_TRUE(connection.Send(Post(6, "", "Expect: 100-continue\r\n")));
  EXPECT_THAT(connection.Receive(500ms), HasSubstr("HTTP/1.1 100 Continue"));
  ASSERT_TRUE(connection.Send("CALC=1"));
  EXPECT_THAT(connection.Receive(500ms), HasSubstr("POST /calc? 6"));
}

// Clients that send their requests a byte at a time hold no worker: the server's only worker
// answers others meanwhile, and each slow connection ends (408) once its wait is over.
TEST(LinkHttpServer, SlowClientsHoldUpNobody) {
  HttpServerSettings settings = AnyPort(1);
  settings.waitMilliseconds = 600;
  LinkHttpServer server(settings, Echo);
  ASSERT_TRUE(server.Start());
  const std::string head = Get("/slow");  // a byte a round
  std::vector<RawConnection> slowHeads;
  std::vector<RawConnection> slowBodies;  // the head and half the body at once, then a byte a round
  for (int i = 0; i < 25; ++i) {
    slowHeads.emplace_back(server.Port());
    slowBodies.emplace_back(server.Port());
    ASSERT_TRUE(slowBodies.back().Send(Post(100, std::string(50, 'a'))));
  }
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(1s);
  for (std::size_t round = 0; round < 10; ++round) {
    for (RawConnection& connection : slowHeads)
      connection.Send(head.substr(round, 1));
    for (RawConnection& connection : slowBodies)
      connection.Send("a");
    const auto reply = client.Get("/other");
    ASSERT_TRUE(reply) << "no answer while slow clients send";
    EXPECT_EQ(reply->status, 200);
    std::this_thread::sleep_for(40ms);
  }
  for (std::vector<RawConnection>* group : {&slowHeads, &slowBodies}) {
    for (RawConnection& connection : *group) {
      EXPECT_THAT(Statuses(connection.Receive(2000ms)), ElementsAreArray({408}));
      EXPECT_TRUE(connection.Closed());
    }
  }
}

// A request sent in hundreds of scraps (a byte at a time) arrives whole: the gate, which reads
// such a client only now and then, still reads all of it.
TEST(LinkHttpServer, ARequestSentAByteAtATimeIsAnswered) {
  LinkHttpServer server(AnyPort(), Echo);
  ASSERT_TRUE(server.Start());
  RawConnection connection(server.Port());
  const int yes = 1;
  ::setsockopt(connection.Descriptor(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  const std::string request =
      Post(600, "CALC=1&pad=" + std::string(589, 'a'), "Connection: close\r\n");
  for (char byte : request) {
    ASSERT_TRUE(connection.Send(std::string(1, byte)));
    if (byte == 'a') std::this_thread::sleep_for(100us);  // each in a segment of its own
  }
  const std::string received = connection.Receive(3000ms);
  EXPECT_THAT(Statuses(received), ElementsAreArray({200}));
  EXPECT_THAT(received, HasSubstr("POST /calc? 600"));
}

// Each process may open only so many descriptors; the test needs two per connection.
bool RoomForDescriptors(rlim_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= wanted) return true;
  if (limit.rlim_max < wanted) return false;
  limit.rlim_cur = wanted;
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// A thousand connections opened and left alone take none of the four workers: other visitors
// are answered while they stay open, and each stays open until the wait is over.
TEST(LinkHttpServer, IdleConnectionsHoldUpNobody) {
  if (!RoomForDescriptors(2200)) GTEST_SKIP() << "the process may not open 2200 descriptors";
  HttpServerSettings settings = AnyPort(4);
  settings.waitMilliseconds = 3000;
  LinkHttpServer server(settings, Echo);
  ASSERT_TRUE(server.Start());
  std::vector<RawConnection> idle;
  for (int i = 0; i < 1000; ++i) {
    idle.emplace_back(server.Port());
    ASSERT_TRUE(idle.back().Connected());
  }
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(1s);
  for (int i = 0; i < 20; ++i) {
    const auto reply = client.Get("/visitor/" + std::to_string(i));
    ASSERT_TRUE(reply) << "visitor " << i << " not answered beside the idle connections";
    EXPECT_EQ(reply->body, "GET /visitor/" + std::to_string(i) + "? 0");
  }
  EXPECT_GE(server.OpenConnections(), 1000u) << "the idle ones stay open";
  // An idle connection still serves a request of its own.
  ASSERT_TRUE(idle.front().Send(Get("/late")));
  EXPECT_THAT(Statuses(idle.front().Receive(500ms)), ElementsAreArray({200}));
}

// At the connection limit, the connection that has waited longest makes room for a new one.
TEST(LinkHttpServer, ConnectionsBeyondTheLimitTakeTheOldestOnesPlace) {
  HttpServerSettings settings = AnyPort(2);
  settings.maxConnections = 8;
  LinkHttpServer server(settings, Echo);
  ASSERT_TRUE(server.Start());
  std::vector<RawConnection> idle;
  for (int i = 0; i < 8; ++i) {
    idle.emplace_back(server.Port());
    std::this_thread::sleep_for(5ms);  // in this order at the gate
  }
  RawConnection newcomer(server.Port());
  ASSERT_TRUE(newcomer.Send(Get("/new")));
  EXPECT_THAT(Statuses(newcomer.Receive(500ms)), ElementsAreArray({200}));
  idle.front().Receive(500ms);
  EXPECT_TRUE(idle.front().Closed()) << "the oldest made room";
  ASSERT_TRUE(idle.back().Send(Get("/kept")));
  EXPECT_THAT(Statuses(idle.back().Receive(500ms)), ElementsAreArray({200}));
  EXPECT_LE(server.OpenConnections(), 8u);
}

TEST(LinkHttpServer, AHalfClosedConnectionIsAnswered) {
  LinkHttpServer server(AnyPort(), Echo);
  ASSERT_TRUE(server.Start());
  RawConnection connection(server.Port());
  ASSERT_TRUE(connection.Send(Get("/half")));
  connection.EndSending();
  EXPECT_THAT(Statuses(connection.Receive(2000ms)), ElementsAreArray({200}));
  EXPECT_TRUE(connection.Closed());
}

TEST(LinkHttpServer, StoppingClosesEveryConnection) {
  LinkHttpServer server(AnyPort(), Echo);
  ASSERT_TRUE(server.Start());
  RawConnection idle(server.Port());
  RawConnection partial(server.Port());
  ASSERT_TRUE(partial.Send("GET /par"));
  std::this_thread::sleep_for(50ms);
  server.Stop();
  idle.Receive(1000ms);
  partial.Receive(1000ms);
  EXPECT_TRUE(idle.Closed());
  EXPECT_TRUE(partial.Closed());
  EXPECT_FALSE(RawConnection(server.Port()).Connected()) << "no longer listening";
}

}  // namespace
}  // namespace torvane
