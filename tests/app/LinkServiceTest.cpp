/*
 * Runs a real link service on the loopback interface and talks to it over HTTP, checking bodies,
 * status codes and the files left behind. Commands and contributions are queued for the event
 * loop's thread, while calculations are answered even when that loop stands still. A test
 * therefore calls Start first, because the port is known only then, and RunLoop when queued work
 * has to finish. Some tests leave the loop stopped on purpose, to fill the queue or keep a visitor
 * waiting. Once RunLoop has been called, the session is shared with another thread.
 */
#include "app/LinkService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/PollEventLoop.h"
#include "support/DatabaseFixture.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

class LinkServiceTest : public testing::Test {
 protected:
  // The answer page is kept tiny so that whole bodies can be compared: CALC=6*7 must come back as
  // "<p>6*7</p>x=42;" and two line ends, with nothing in the place of the error text.
  LinkServiceTest()
      : fixture(testing_support::SmallDatabase() + "[Options]\nLink Timer Interval=0\n") {
    fixture.directory.Write("torvane.ht_", "<p>%%scalc%%</p>%%err%%x=%%x%%;");
    fixture.directory.Write("torvane1.htm", "<h1>index</h1>");
  }
  // The loop's thread is joined before the members go, as it uses the loop and the session, and
  // destroying a joinable std::thread ends the process. The service pointer is null in a test that
  // never started one.
  ~LinkServiceTest() override {
    if (stateThread.joinable()) {
      loop.Quit();
      stateThread.join();
    }
    if (service) service->Stop();
  }

  // Port 0 lets the system pick a free port, so a port set by the caller is overwritten. A failed
  // ASSERT returns from this method only, and the calling test goes on.
  void Start(LinkServiceOptions options = {}, int workers = 24) {
    options.port = 0;
    options.threads = workers;
    service = std::make_unique<LinkService>(*fixture.session, loop, std::move(options));
    ASSERT_TRUE(service->Start());
    ASSERT_GT(service->Port(), 0);
  }
  // From here on the session belongs to the loop's thread.
  void RunLoop() {
    stateThread = std::thread([this] { loop.Run(); });
  }
  // Needs a started service for its port. The read timeout of 10 s has to stay above the longest
  // wait a test asks the service for and expects an answer to, which is the 5000 ms of the item
  // polls.
  httplib::Client Client() {
    httplib::Client client("127.0.0.1", service->Port());
    client.set_read_timeout(10s);
    client.set_tcp_nodelay(true);
    return client;
  }

  // The service is built from the session and the loop, so it is declared after both and destroyed
  // before them.
  testing_support::SessionFixture fixture;
  PollEventLoop loop;
  std::unique_ptr<LinkService> service;
  std::thread stateThread;
};

TEST_F(LinkServiceTest, TheGatewayAnswersACalculationWithItsAnswerPage) {
  Start();
  RunLoop();
  auto client = Client();
  const auto result = client.Get("/calc?CALC=6*7&ID=3");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "<p>6*7</p>x=42;\r\n\r\n");
  EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(result->get_header_value("Content-Security-Policy"), kContentSecurityPolicy);

  // The root path gives the content of torvane1.htm, under the same content policy as an answer
  // page.
  const auto index = client.Get("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->body, "<h1>index</h1>");
  EXPECT_EQ(index->get_header_value("Content-Security-Policy"), kContentSecurityPolicy);
  const auto database = client.Get("/TORVANE.INI");
  ASSERT_TRUE(database);
  EXPECT_EQ(database->status, 404);
}

TEST_F(LinkServiceTest, FormsArePostedUpToTheBodyLimit) {
  LinkServiceOptions options;
  options.contributions = &fixture.session->contributions;
  Start(std::move(options));
  RunLoop();
  auto client = Client();
  // The plus sign is sent as %2B because a bare "+" means a blank in form data.
  const auto posted = client.Post("/calc", "CALC=2%2B2", "application/x-www-form-urlencoded");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->body, "<p>2+2</p>x=4;\r\n\r\n");
  // Above the HTTP library's own 8 KiB limit for forms, below ours.
  const std::string large = "CALC=1&pad=" + std::string(40 * 1024, 'a');
  const auto accepted = client.Post("/calc", large, "application/x-www-form-urlencoded");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 200);
  // The text before the padding is 15 bytes long, so the body is exactly 64 * 1024 = 65536 bytes:
  // the largest one accepted. The sum still has to be answered, which shows that the body was not
  // cut.
  const std::string atTheLimit = "CALC=2%2B3&pad=" + std::string(64 * 1024 - 15, 'a');
  const auto whole = client.Post("/calc", atTheLimit, "application/x-www-form-urlencoded");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->body, "<p>2+3</p>x=5;\r\n\r\n");
  // A contribution one byte beyond the limit never reaches the link: no file changes.
  const std::string before = fixture.directory.Read("TORVANEC.INI");
  const std::string tooLarge =
      "MODIFY=a%3D1&user=ann@example.org&name=Ann&pass=secret&type=T&"
      "GO=Store&pad=";
  // The padding is computed from the length of the prefix, so the body is 65537 bytes however the
  // fields above are edited.
  const auto refused =
      client.Post("/calc", tooLarge + std::string(64 * 1024 + 1 - tooLarge.size(), 'a'),
                  "application/x-www-form-urlencoded");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413);
  // Both files are looked at because the status alone would not show that nothing had been stored
  // before the refusal.
  EXPECT_EQ(fixture.directory.Read("TORVANEC.INI"), before);
  EXPECT_FALSE(std::filesystem::exists(fixture.directory.File("TORVANEP.INI")));
}

// Each request carries a number of its own, v * 1000 + i, from 0 to 11024, so an answer that went
// to the wrong visitor shows up in its body. The visitor threads only count, in atomics, and the
// checks follow after the join. A request that fails is skipped and leaves the count below 300.
TEST_F(LinkServiceTest, ConcurrentVisitorsEachGetTheirOwnAnswer) {
  Start();
  RunLoop();
  std::atomic<int> wrong{0};
  std::atomic<int> answered{0};
  std::vector<std::thread> visitors;
  for (int v = 0; v < 12; ++v) {
    // v is captured by value because the loop changes it while the thread runs.
    visitors.emplace_back([&, v] {
      auto client = Client();
      for (int i = 0; i < 25; ++i) {
        const int value = v * 1000 + i;
        const auto result = client.Get("/calc?CALC=" + std::to_string(value) + "*1");
        if (!result || result->status != 200) continue;
        ++answered;
        if (result->body !=
            "<p>" + std::to_string(value) + "*1</p>x=" + std::to_string(value) + ";\r\n\r\n") {
          ++wrong;
        }
      }
    });
  }
  for (auto& visitor : visitors)
    visitor.join();
  EXPECT_EQ(answered, 12 * 25);
  EXPECT_EQ(wrong, 0);
}

TEST_F(LinkServiceTest, ProgramsExecuteCommandsAndWaitForTheirItems) {
  Start();
  RunLoop();
  auto client = Client();
  // The leading 5 names the link: its item is read at /link/item/5 and its page is written to
  // register/linkr5.htm. The ID of 77 comes back in the item after the file name. Status 204 does
  // not mean that the answer is ready, hence the polling below.
  const auto executed =
      client.Post("/link/execute", "5 GET /calc?CALC=2*3&ID=77 HTTP/1.1", "text/plain");
  ASSERT_TRUE(executed);
  EXPECT_EQ(executed->status, 204);
  // The advise loop: wait for the item to change from what was last seen (the item may not
  // exist yet, then it is "", then its first caption "lnkWWW", then the reply).
  std::string seen;
  // At most ten polls, so a reply that never comes fails the test instead of hanging it.
  for (int polls = 0; polls < 10 && (seen.empty() || seen == "lnkWWW"); ++polls) {
    const auto item = client.Get("/link/item/5?changed-from=" + seen + "&wait=5000");
    ASSERT_TRUE(item);
    seen = item->body;
  }
  const std::string answerFile = fixture.directory.File("register/linkr5.htm");
  EXPECT_THAT(seen, StartsWith(answerFile + ",77,"));
  EXPECT_EQ(fixture.directory.Read("register/linkr5.htm"), "<p>2*3</p>x=6;\r\n\r\n");
  const auto unknown = client.Get("/link/item/9");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->body, "");
}

TEST_F(LinkServiceTest, AFullQueueRefusesCommands) {
  LinkServiceOptions options;
  options.queueLimit = 2;
  Start(std::move(options));  // the loop does not run: nothing leaves the queue
  auto client = Client();
  // With room for two and nothing taken out, the third command is the first to be refused.
  for (int status : {204, 204, 503}) {
    const auto result = client.Post("/link/execute", "1 GET /calc?CALC=1", "text/plain");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, status);
  }
  // A contribution goes to the link's thread and finds no room; a calculation needs none.
  const auto contribution =
      client.Post("/calc", "MODIFY=a%3D1&user=u&pass=p", "application/x-www-form-urlencoded");
  ASSERT_TRUE(contribution);
  EXPECT_EQ(contribution->status, 503);
  const auto calc = client.Get("/calc?CALC=6*7");
  ASSERT_TRUE(calc);
  EXPECT_EQ(calc->status, 200);
  EXPECT_THAT(calc->body, testing::HasSubstr("42"));
  EXPECT_EQ(calc->get_header_value("Cache-Control"), "no-store");
}

// The visitor's post cannot be answered while the loop stands still, so Stop itself has to end the
// wait with a 503. A post without any response would leave the status at 0. The status needs no
// atomic, as it is read only after the join.
TEST_F(LinkServiceTest, StoppingReleasesAVisitorStillWaiting) {
  Start();
  int status = 0;
  std::thread visitor([&] {
    if (const auto result = Client().Post("/calc", "MODIFY=a%3D1&user=u&pass=p",
                                          "application/x-www-form-urlencoded")) {
      status = result->status;
    }
  });
  std::this_thread::sleep_for(100ms);  // the loop does not run: the contribution waits
  service->Stop();
  visitor.join();
  EXPECT_EQ(status, 503);
}

TEST_F(LinkServiceTest, MissingGeneratedPagesAreWrittenOnceQuietlyAtStart) {
  int calls = 0;
  bool quiet = false;
  LinkServiceOptions options;
  options.writeReferencePages = [&] {
    ++calls;
    // The flag is noted inside the callback because quiet mode holds only while the pages are
    // written; after Start it is off again.
    quiet = fixture.session->flags.QuietMode;
    for (const char* page : {"torvanec.htm", "torvanee.htm", "torvanem.htm"}) {
      fixture.directory.Write(page, "page");
    }
  };
  // The options are copied, not moved, as the second Start needs the same callback. That one finds
  // the three pages written here and does not call it.
  Start(options);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(quiet);
  EXPECT_FALSE(fixture.session->flags.QuietMode);
  service->Stop();
  service.reset();
  Start(options);
  EXPECT_EQ(calls, 1) << "all pages are there";
}

// Sends a request on a connection of its own and closes it at once.
void SendAndLeave(int port, const std::string& request) {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // If no socket could be made, connect fails on the invalid descriptor and nothing is sent.
  if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // MSG_NOSIGNAL keeps a connection already closed by the other side from ending the test
    // process with SIGPIPE.
    [[maybe_unused]] const ssize_t sent =
        ::send(descriptor, request.data(), request.size(), MSG_NOSIGNAL);
  }
  ::close(descriptor);
}

// Clients that ask to wait a minute for a link item and leave at once give their workers back.
TEST_F(LinkServiceTest, AbandonedLinkItemWaitsFreeTheirWorkers) {
  // Two workers against six waits of 60 s each: if abandoned waits kept their workers, the last
  // request would run into its 3 s timeout.
  Start({}, 2);
  RunLoop();
  for (int i = 0; i < 6; ++i) {
    SendAndLeave(service->Port(),
                 "GET /link/item/7?changed-from=&wait=60000 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
  // Gives the service time to notice that the clients have gone.
  std::this_thread::sleep_for(300ms);
  auto client = Client();
  client.set_read_timeout(3s);
  const auto item = client.Get("/link/item/7?changed-from=&wait=100");
  ASSERT_TRUE(item) << "the workers are still held by clients that left";
  EXPECT_EQ(item->status, 200);
}

TEST_F(LinkServiceTest, RequestsFromElsewhereAreRefused) {
  Start();
  RunLoop();
  auto client = Client();
  // The connection does go to the loopback address; the foreign Host name alone brings the 421.
  const auto rebound = client.Get("/", {{"Host", "attacker.example"}});
  ASSERT_TRUE(rebound);
  EXPECT_EQ(rebound->status, 421);
  const auto crossSite = client.Post("/link/execute", {{"Origin", "http://evil.example"}},
                                     "5 GET /calc?CALC=1 HTTP/1.1", "text/plain");
  ASSERT_TRUE(crossSite);
  EXPECT_EQ(crossSite->status, 403);
  // The service's own origin is accepted, and it has to include the port picked at start.
  const auto ours = client.Post("/link/execute",
                                {{"Origin", "http://127.0.0.1:" + std::to_string(service->Port())}},
                                "5 GET /calc?CALC=1 HTTP/1.1", "text/plain");
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours->status, 204);
}

}  // namespace
}  // namespace torvane
