#pragma once
// The link items as the network threads see them: a copy that the link's thread keeps up to date,
// readable from any thread, and a wait for an item to change (the advise loop of the old link).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace torvane {

class LinkItemBoard {
 public:
  // From the link's thread.
  void Set(int n, std::string text);
  // Ends every wait; the board stays readable.
  void Close();

  // The text of item n; empty when there is no such item.
  std::optional<std::string> Item(int n) const;
  // The text of item n once it differs from `from`, or after `timeout` whatever it is, or once
  // `abandoned` (asked every kAbandonedCheck) says no one waits for it any more.
  std::string WaitForChange(int n, const std::string& from, std::chrono::milliseconds timeout,
                            const std::function<bool()>& abandoned = {});

  static constexpr std::chrono::milliseconds kAbandonedCheck{100};

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::unordered_map<int, std::string> items_;
  bool closed_ = false;
};

}  // namespace torvane
