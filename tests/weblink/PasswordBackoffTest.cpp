// Password guesses: five wrong ones within a minute are free, then the user (or the address) is
// held back for a delay that doubles up to a minute; a right password resets both. And the
// address of a client behind the proxies we trust.

#include "weblink/PasswordBackoff.h"

#include <gtest/gtest.h>

#include <string>

#include "weblink/RequestSender.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using Clock = PasswordBackoff::Clock;

TEST(PasswordBackoff, FiveWrongWithinAMinuteThenADoublingDelayUpToAMinute) {
  PasswordBackoff backoff;
  Clock::time_point now{};
  bool byAddress = false;
  for (int i = 0; i < 4; ++i) {
    backoff.Failed("ann", "192.0.2.1", now);
    EXPECT_EQ(backoff.SecondsToWait("ann", "192.0.2.1", now, byAddress), 0) << i;
    now += 1s;
  }
  // Each wrong one after the hold has passed doubles it: 1, 2, 4 ... 60 s.
  for (const int expected : {1, 2, 4, 8, 16, 32, 60, 60}) {
    backoff.Failed("ann", "192.0.2.1", now);
    EXPECT_EQ(backoff.SecondsToWait("ann", "198.51.100.9", now, byAddress), expected);
    EXPECT_FALSE(byAddress);
    EXPECT_EQ(backoff.SecondsToWait("bob", "192.0.2.1", now, byAddress), expected);
    EXPECT_TRUE(byAddress) << "another user from the same address";
    EXPECT_EQ(backoff.SecondsToWait("bob", "198.51.100.9", now, byAddress), 0);
    now += std::chrono::seconds(expected);
    EXPECT_EQ(backoff.SecondsToWait("ann", "192.0.2.1", now, byAddress), 0);
  }
  backoff.Succeeded("ann", "192.0.2.1");
  backoff.Failed("ann", "192.0.2.1", now);
  EXPECT_EQ(backoff.SecondsToWait("ann", "192.0.2.1", now, byAddress), 0) << "reset";
  EXPECT_EQ(backoff.Tracked(), 2u);
}

TEST(PasswordBackoff, WrongOnesSpreadOverMoreThanAMinuteAreFree) {
  PasswordBackoff backoff;
  Clock::time_point now{};
  bool byAddress = false;
  for (int i = 0; i < 20; ++i) {
    backoff.Failed("ann", "", now);
    EXPECT_EQ(backoff.SecondsToWait("ann", "", now, byAddress), 0) << i;
    now += 16s;  // four within any minute
  }
}

TEST(ClientAddress, BehindTrustedProxiesOnly) {
  struct Case {
    const char* setting;
    RequestSender sender;
    const char* expected;
  };
  for (const Case& c : {
           Case{"", {"192.0.2.1", "203.0.113.5"}, "192.0.2.1"},  // no proxy: the peer
           Case{"", {"127.0.0.1", "203.0.113.5"}, "203.0.113.5"},
           Case{"", {"::1", "203.0.113.5"}, "203.0.113.5"},
           Case{"", {"127.0.0.1", ""}, "127.0.0.1"},
           Case{"", {"127.0.0.1", "10.9.9.9, 203.0.113.5"}, "203.0.113.5"},  // nearest hop
           Case{"", {"127.0.0.1", "forged, 203.0.113.5"}, "203.0.113.5"},
           Case{"", {"127.0.0.1", "203.0.113.5, not-an-address"}, "127.0.0.1"},
           Case{"none", {"127.0.0.1", "203.0.113.5"}, "127.0.0.1"},
           Case{"198.51.100.2", {"127.0.0.1", "203.0.113.5"}, "127.0.0.1"},
           Case{"198.51.100.2", {"198.51.100.2", "203.0.113.5"}, "203.0.113.5"},
           Case{"loopback, 198.51.100.2", {"127.0.0.1", "203.0.113.5,198.51.100.2"}, "203.0.113.5"},
           Case{"", {"", "203.0.113.5"}, ""},  // a program's command: unknown
       }) {
    EXPECT_EQ(ClientAddress(c.sender, TrustedProxies::Parse(c.setting)), c.expected)
        << c.setting << " / " << c.sender.peer << " / " << c.sender.forwardedFor;
  }
}

}  // namespace
}  // namespace torvane
