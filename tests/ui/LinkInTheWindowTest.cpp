// The request link served from the window's own event loop: the same LinkService as headless,
// with Qt's loop behind the event-loop seam, answering while the window is open.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "DesktopFixture.h"
#include "app/LinkService.h"
#include "support/SessionFixture.h"
#include "ui/QtEventLoop.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

TEST(LinkInTheWindow, TheGatewayIsAnsweredWhileTheWindowRuns) {
  testing_support::DesktopFixture desktop(std::string(testing_support::kSmallAtomicWeights) +
                                          "[Options]\nLink Timer Interval=0\n");
  desktop.directory.Write("torvane.ht_", "<p>%%scalc%%</p>%%err%%x=%%x%%;");
  ASSERT_TRUE(desktop.Show());
  QtEventLoop loop;
  LinkServiceOptions options;
  options.port = 0;
  options.threads = 4;
  LinkService service(*desktop.session, loop, std::move(options));
  ASSERT_TRUE(service.Start());

  std::string body;
  std::thread browser([&] {
    httplib::Client client("127.0.0.1", service.Port());
    client.set_read_timeout(10s);
    if (const auto answer = client.Get("/calc?CALC=6*7&ID=3")) body = answer->body;
    loop.Quit(0);
  });
  EXPECT_EQ(loop.Run(), 0);
  browser.join();
  service.Stop();
  EXPECT_EQ(body, "<p>6*7</p>x=42;\r\n\r\n");
  // The visitor's calculation is the visitor's: the window's memories and x stay as they were.
  EXPECT_EQ(desktop.window.memories().ListCount(), 0);
  EXPECT_EQ(desktop.session->state.memories.MemoryCount(), 0);
  EXPECT_FALSE(desktop.window.txtX().Visible());
  EXPECT_FALSE(desktop.window.lstLink().Visible()) << "the queue stays hidden";
}

}  // namespace
}  // namespace torvane
