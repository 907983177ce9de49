/*
 * Keeps a failure record per user and per address and works out from it how long the next password
 * attempt is held back. Callers ask SecondsToWait before checking a password and report the result
 * to Failed or Succeeded. The time is passed in rather than read here, so one attempt can use the
 * same moment throughout.
 */
#include "weblink/PasswordBackoff.h"

#include <algorithm>

namespace torvane {
namespace {

// Beyond this many tracked users and addresses, the idle ones are forgotten.
constexpr std::size_t kSweepAt = 4096;

// The two prefixes keep users and addresses apart in the one map, even when a user's name reads
// like an address.
std::string UserKey(const std::string& user) {
  return "user " + user;
}
std::string AddressKey(const std::string& address) {
  return "address " + address;
}

}  // namespace

int PasswordBackoff::Wait(const std::string& key, Clock::time_point now) {
  const auto found = keys_.find(key);
  if (found == keys_.end() || found->second.heldUntil <= now) return 0;
  const auto left = found->second.heldUntil - now;
  // Rounded up, so a hold with 0.2 s left reports 1 and never the 0 that means no wait.
  return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(left).count());
}

int PasswordBackoff::SecondsToWait(const std::string& user, const std::string& address,
                                   Clock::time_point now, bool& byAddress) {
  const int forUser = Wait(UserKey(user), now);
  const int forAddress = address.empty() ? 0 : Wait(AddressKey(address), now);
  byAddress = forAddress > forUser;
  return std::max(forUser, forAddress);
}

std::chrono::seconds PasswordBackoff::Delay(int level) {
  // Level 0 gives 1 s, level 5 gives 32 s, and level 6 gives 64 s, cut to 60.
  return std::min<std::chrono::seconds>(std::chrono::seconds(1 << std::min(level, 6)),
                                        kLongestDelay);
}

// A wrong one soon after a held-back one (within the window past its delay) goes on doubling:
// the delays outgrow the window in which the first five are counted.
void PasswordBackoff::Fail(const std::string& key, Clock::time_point now) {
  Key& state = keys_[key];
  // Worked out before the list is trimmed, since it needs the previous failure; a level above 0
  // implies that the list holds one. level - 1 is the level of the delay last imposed.
  const bool goingOn =
      state.level > 0 && now - state.failures.back() < kWindow + Delay(state.level - 1);
  while (!state.failures.empty() && now - state.failures.front() >= kWindow)
    state.failures.pop_front();
  state.failures.push_back(now);
  if (!goingOn && static_cast<int>(state.failures.size()) < kFreeFailures) {
    state.level = 0;
    return;
  }
  // Four stay in the list, so the next failure within the window makes five again.
  if (static_cast<int>(state.failures.size()) >= kFreeFailures) state.failures.pop_front();
  state.heldUntil = now + Delay(state.level);
  state.level = std::min(state.level + 1, 7);
}

void PasswordBackoff::Failed(const std::string& user, const std::string& address,
                             Clock::time_point now) {
  if (keys_.size() >= kSweepAt) ForgetIdle(now);
  Fail(UserKey(user), now);
  if (!address.empty()) Fail(AddressKey(address), now);
}

void PasswordBackoff::Succeeded(const std::string& user, const std::string& address) {
  keys_.erase(UserKey(user));
  if (!address.empty()) keys_.erase(AddressKey(address));
}

void PasswordBackoff::ForgetIdle(Clock::time_point now) {
  std::erase_if(keys_, [now](const auto& entry) {
    const Key& state = entry.second;
    return state.heldUntil <= now &&
           (state.failures.empty() || now - state.failures.back() >= kWindow);
  });
}

}  // namespace torvane
