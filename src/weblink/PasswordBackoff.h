#pragma once
// Slows password guessing beyond the cost of the hash: after five wrong passwords within a minute
// for one user, or from one address, further attempts for that user or from that address are
// refused at once, without a password check, for a delay that doubles with each further wrong
// one (1 s, 2 s, 4 s ... up to a minute). A right password resets the user and the address.
// Refusing costs nothing and holds no thread; calculations go on meanwhile. Lives on the link's
// thread.

#include <chrono>
#include <deque>
#include <string>
#include <unordered_map>

namespace torvane {

class PasswordBackoff {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr int kFreeFailures = 5;
  static constexpr std::chrono::seconds kWindow{60};
  static constexpr std::chrono::seconds kLongestDelay{60};

  // The whole seconds until an attempt for user from address may be checked, 0 when it may now;
  // which of the two is held back goes to byAddress. address "" is not counted.
  int SecondsToWait(const std::string& user, const std::string& address, Clock::time_point now,
                    bool& byAddress);
  void Failed(const std::string& user, const std::string& address, Clock::time_point now);
  void Succeeded(const std::string& user, const std::string& address);

  std::size_t Tracked() const { return keys_.size(); }

 private:
  struct Key {
    std::deque<Clock::time_point> failures;  // within the window, oldest first
    int level = 0;                           // wrong ones beyond the free ones, in a row
    Clock::time_point heldUntil{};
  };
  static std::chrono::seconds Delay(int level);
  int Wait(const std::string& key, Clock::time_point now);
  void Fail(const std::string& key, Clock::time_point now);
  void ForgetIdle(Clock::time_point now);

  std::unordered_map<std::string, Key> keys_;
};

}  // namespace torvane
