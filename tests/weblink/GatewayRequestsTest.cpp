/*
 * Checks how a range of request numbers is lent out and how a reply, a drop, a timeout or closing
 * ends the wait for an answer. Except after Withdraw, a number is free again only once its waiter
 * has called End and the link has replied to it or dropped it, in either order. Begin gives
 * nullopt while that leaves no number, at the contribution limit and after Close.
 */
#include "weblink/GatewayRequests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace torvane {
namespace {

using namespace std::chrono_literals;
using Outcome = GatewayRequests::Outcome;

TEST(GatewayRequests, NumbersAreHandedOutInTurnAndNeverTwiceAtOnce) {
  GatewayRequests gateway(5, 7);
  EXPECT_EQ(gateway.Begin(), 5);
  EXPECT_EQ(gateway.Begin(), 6);
  EXPECT_EQ(gateway.Begin(), 7);
  EXPECT_EQ(gateway.Begin(), std::nullopt) << "every number in use";
  gateway.Replied(6, "reply");
  gateway.End(6);
  EXPECT_EQ(gateway.Begin(), 6);
  // Withdraw needs neither a reply nor End: 5 is free from here on. The next Begin still gives 7,
  // as the search goes on from the last number handed out.
  gateway.Withdraw(5);
  gateway.Replied(7, "r");
  gateway.End(7);
  EXPECT_EQ(gateway.Begin(), 7) << "in turn: after 6 comes 7, then 5";
  EXPECT_EQ(gateway.Begin(), 5);
}

TEST(GatewayRequests, AReplyReachesItsWaiter) {
  GatewayRequests gateway(1, 4);
  const int n = *gateway.Begin();
  std::thread link([&] {
    std::this_thread::sleep_for(20ms);
    gateway.Replied(3, "not ours");  // no request of the gateway holds 3
    gateway.Replied(n, "dir/linkr1.htm,0,12");
  });
  const GatewayRequests::Reply reply = gateway.AwaitReply(n, 10s);
  link.join();
  EXPECT_EQ(reply.outcome, Outcome::Replied);
  EXPECT_EQ(reply.text, "dir/linkr1.htm,0,12");
}

TEST(GatewayRequests, ATimedOutRequestKeepsItsNumberUntilItsLateReply) {
  GatewayRequests gateway(1, 1);
  const int n = *gateway.Begin();
  EXPECT_EQ(gateway.AwaitReply(n, 1ms).outcome, Outcome::TimedOut);
  gateway.End(n);
  EXPECT_EQ(gateway.Begin(), std::nullopt) << "its reply is still to come";
  // The late reply frees the number and its text is thrown away. With the range 1 to 1 the next
  // request gets the same number, and a kept text would be taken for its answer.
  gateway.Replied(n, "late");
  ASSERT_EQ(gateway.Begin(), n);
  EXPECT_EQ(gateway.AwaitReply(n, 1ms).outcome, Outcome::TimedOut)
      << "the late reply was not handed to the next request";
}

TEST(GatewayRequests, DroppedAndClosedRequestsFail) {
  GatewayRequests gateway(1, 3);
  const int dropped = *gateway.Begin();
  gateway.Dropped(dropped);
  EXPECT_EQ(gateway.AwaitReply(dropped, 10s).outcome, Outcome::Failed);
  gateway.End(dropped);

  const int waiting = *gateway.Begin();
  std::thread closer([&] {
    std::this_thread::sleep_for(20ms);
    gateway.Close();
  });
  EXPECT_EQ(gateway.AwaitReply(waiting, 10s).outcome, Outcome::Failed);
  closer.join();
  EXPECT_EQ(gateway.Begin(), std::nullopt);
}

TEST(GatewayRequests, KeepsTheSenderAndBoundsTheContributionsWaiting) {
  // Ten numbers but only two contributions at once, so the refusals below come from the second
  // limit.
  GatewayRequests gateway(1, 10, 2);
  const auto first = gateway.Begin({"192.0.2.1", "x"}, true);
  const auto second = gateway.Begin({"192.0.2.2", ""}, true);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(gateway.Begin({}, true), std::nullopt) << "a third contribution waits for none";
  const auto calculation = gateway.Begin({"192.0.2.3", ""});
  ASSERT_TRUE(calculation) << "calculations are not bounded by it";
  EXPECT_EQ(gateway.SenderOf(*first).peer, "192.0.2.1");
  EXPECT_EQ(gateway.SenderOf(*first).forwardedFor, "x");
  gateway.Replied(*first, "r");
  gateway.End(*first);
  EXPECT_EQ(gateway.SenderOf(*first).peer, "") << "no sender once free";
  EXPECT_TRUE(gateway.Begin({}, true)) << "the freed one makes room";
  gateway.End(*second);  // abandoned while waiting: its place stays taken until the link ends it
  EXPECT_EQ(gateway.Begin({}, true), std::nullopt);
  gateway.Dropped(*second);
  EXPECT_TRUE(gateway.Begin({}, true));
}

}  // namespace
}  // namespace torvane
