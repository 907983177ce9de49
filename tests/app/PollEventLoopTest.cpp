#include "app/PollEventLoop.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>
#include <vector>

namespace torvane {
namespace {

TEST(PollEventLoop, PostedWorkRunsOnTheLoopThreadInOrder) {
  PollEventLoop loop;
  std::vector<int> order;
  std::thread::id ranOn;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i)
      loop.Post([&order, i] { order.push_back(i); });
    loop.Post([&] {
      ranOn = std::this_thread::get_id();
      loop.Quit(7);
    });
  });
  EXPECT_EQ(loop.Run(), 7);
  poster.join();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(PollEventLoop, ATimerTicksWhileEnabledAndNotAfter) {
  PollEventLoop loop;
  int ticks = 0;
  std::unique_ptr<LoopTimer> timer;
  timer = loop.CreateTimer([&] {
    if (++ticks == 3) {
      timer->SetEnabled(false);
      // Once disabled it stays quiet: quit a little later.
      loop.Post([&] { loop.Post([&] { loop.Quit(); }); });
    }
  });
  EXPECT_FALSE(timer->Enabled());
  timer->SetInterval(2);
  timer->SetEnabled(true);
  loop.Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer->Enabled());
}

TEST(PollEventLoop, IntervalZeroTicksAtEveryTurnAndTheIntervalIsKept) {
  PollEventLoop loop;
  int ticks = 0;
  auto timer = loop.CreateTimer([&] {
    if (++ticks == 50) loop.Quit();
  });
  timer->SetInterval(0);
  timer->SetEnabled(true);
  const auto start = std::chrono::steady_clock::now();
  loop.Run();
  EXPECT_EQ(ticks, 50);
  EXPECT_EQ(timer->Interval(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
      << "an interval of 0 never waits for a timeout";
}

TEST(PollEventLoop, ATimerDestroyedInItsOwnTickStops) {
  PollEventLoop loop;
  int ticks = 0;
  std::unique_ptr<LoopTimer> timer = loop.CreateTimer([&] {
    ++ticks;
    timer.reset();
    loop.Post([&] { loop.Quit(); });
  });
  timer->SetEnabled(true);
  loop.Run();
  EXPECT_EQ(ticks, 1);
}

TEST(PollEventLoop, QuitFromAnotherThreadEndsRun) {
  PollEventLoop loop;
  std::thread quitter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.Quit(3);
  });
  EXPECT_EQ(loop.Run(), 3);
  quitter.join();
}

TEST(PollEventLoop, ASignalEndsRunAfterTheWorkInHand) {
  PollEventLoop loop;
  loop.QuitOnSignals({SIGUSR1});
  bool finished = false;
  loop.Post([&] {
    ::raise(SIGUSR1);  // arrives while this work is in hand
    finished = true;
  });
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_TRUE(finished);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGUSR1);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace
}  // namespace torvane
