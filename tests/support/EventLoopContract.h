/*
 * Drives a loop and its timers through posting, ticking, destruction and quitting, and checks what
 * a caller can observe: order, thread, tick counts and the value Run returns. The test thread
 * itself calls Run, which has to block until a callback or another thread calls Quit, so a loop
 * that loses the deciding work hangs the test instead of failing it.
 */
#pragma once
// What every event loop behind the EventLoop seam must do, as one typed test suite: a test file
// instantiates it for its loop (INSTANTIATE_TYPED_TEST_SUITE_P).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "forms/EventLoop.h"

namespace torvane::testing_support {

template <typename Loop>
class EventLoopContract : public ::testing::Test {
 protected:
  Loop loop;
};

TYPED_TEST_SUITE_P(EventLoopContract);

TYPED_TEST_P(EventLoopContract, PostedWorkRunsOnTheLoopThreadInOrder) {
  auto& loop = this->loop;
  std::vector<int> order;
  std::thread::id ranOn;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i)
      loop.Post([&order, i] { order.push_back(i); });
    // Posted last and by the same thread, so a loop that keeps the order has run all 100 entries
    // before Quit ends Run.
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

TYPED_TEST_P(EventLoopContract, ATimerTicksWhileEnabledAndNotAfter) {
  auto& loop = this->loop;
  int ticks = 0;
  // Declared before the callback is made, because the callback reaches its own timer through this
  // variable.
  std::unique_ptr<LoopTimer> timer;
  timer = loop.CreateTimer([&] {
    if (++ticks == 3) {
      // The nested posts give the loop further turns, in which a late fourth tick would still be
      // counted.
      timer->SetEnabled(false);
      // Once disabled it stays quiet: quit a little later.
      loop.Post([&] { loop.Post([&] { loop.Quit(); }); });
    }
  });
  EXPECT_FALSE(timer->Enabled());
  timer->SetInterval(2);
  timer->SetEnabled(true);
  EXPECT_TRUE(timer->Enabled());
  loop.Run();
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 2);
}

TYPED_TEST_P(EventLoopContract, IntervalZeroTicksAtEveryTurnAndTheIntervalIsKept) {
  auto& loop = this->loop;
  int ticks = 0;
  std::unique_ptr<LoopTimer> timer;
  timer = loop.CreateTimer([&] {
    if (++ticks == 50) {
      timer->SetEnabled(false);
      loop.Quit();
    }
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

TYPED_TEST_P(EventLoopContract, ATimerDestroyedInItsOwnTickStops) {
  auto& loop = this->loop;
  int ticks = 0;
  std::unique_ptr<LoopTimer> timer = loop.CreateTimer([&] {
    ++ticks;
    // Destroys the timer while its callback is running. The next statement still uses the captured
    // loop, so an implementation must keep the callback alive until it returns.
    timer.reset();
    loop.Post([&] { loop.Post([&] { loop.Quit(); }); });
  });
  timer->SetEnabled(true);
  loop.Run();
  EXPECT_EQ(ticks, 1);
}

TYPED_TEST_P(EventLoopContract, QuitFromAnotherThreadEndsRun) {
  auto& loop = this->loop;
  std::thread quitter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.Quit(3);
  });
  EXPECT_EQ(loop.Run(), 3);
  quitter.join();
}

// Googletest reports a TYPED_TEST_P missing from this list as an error, so a new test has to be
// named here too.
REGISTER_TYPED_TEST_SUITE_P(EventLoopContract, PostedWorkRunsOnTheLoopThreadInOrder,
                            ATimerTicksWhileEnabledAndNotAfter,
                            IntervalZeroTicksAtEveryTurnAndTheIntervalIsKept,
                            ATimerDestroyedInItsOwnTickStops, QuitFromAnotherThreadEndsRun);

}  // namespace torvane::testing_support
