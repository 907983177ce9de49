// The request link served from the window's own event loop: the same LinkService as headless,
// with Qt's loop behind the event-loop seam, answering while the window is open.

#include <gtest/gtest.h>
#include <httplib.h>

#include <QMessageBox>

#include <chrono>
#include <string>
#include <thread>

#include "DesktopFixture.h"
#include "app/LinkService.h"
#include "support/SessionFixture.h"
#include "ui/QtEventLoop.h"
#include "ui/WindowLink.h"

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
  EXPECT_EQ(desktop.window.memoryList().ListCount(), 0);
  EXPECT_EQ(desktop.session->state.memories.MemoryCount(), 0);
  EXPECT_FALSE(desktop.window.resultLabel().Visible());
  EXPECT_FALSE(desktop.window.ControlNamed("lstLink")->Visible()) << "the queue stays hidden";
}

TEST(LinkInTheWindow, TheAboutBoxNamesTheAddressTheLinkServes) {
  testing_support::DesktopFixture desktop(std::string(testing_support::kSmallAtomicWeights) +
                                          "[Options]\nLink Port=8642\n");
  ASSERT_TRUE(desktop.Show());
  QtEventLoop loop;
  LinkServiceOptions options;
  options.port = 0;  // another port than the file names, as "Link Port" may say
  options.threads = 2;
  const auto service = ServeLinkFromWindow(*desktop.session, loop, std::move(options));
  ASSERT_NE(service, nullptr);
  QString about;
  testing_support::WhenModalOpens([&](QWidget& modal) {
    about = static_cast<QMessageBox&>(modal).text();
    static_cast<QMessageBox&>(modal).accept();
  });
  QTest::keyClick(&desktop.window.Window(), Qt::Key_A, Qt::AltModifier);
  service->Stop();
  const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(service->Port());
  EXPECT_TRUE(about.contains(address)) << about.toStdString();
  if (service->Port() != 8642) {
    EXPECT_FALSE(about.contains(":8642")) << about.toStdString();
  }
}

}  // namespace
}  // namespace torvane
