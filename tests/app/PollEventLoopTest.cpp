/*
 * Runs the shared event loop tests on PollEventLoop and checks that a signal given to
 * QuitOnSignals ends Run with 0, but not before the work in hand is done.
 */
#include "app/PollEventLoop.h"

#include <gtest/gtest.h>

#include <signal.h>

#include "support/EventLoopContract.h"

namespace torvane {
namespace testing_support {

INSTANTIATE_TYPED_TEST_SUITE_P(Poll, EventLoopContract, ::testing::Types<PollEventLoop>);

}  // namespace testing_support

namespace {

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
  // Leaves SIGUSR1 unblocked for tests that follow.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGUSR1);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace
}  // namespace torvane
