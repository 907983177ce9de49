/*
 * Holds the latest text of each item under one mutex, with one condition variable for all items.
 * Set and Close wake every waiter, and each then checks its own item. The texts stay readable
 * after Close, but waits no longer block.
 */
#include "weblink/LinkItemBoard.h"

#include <algorithm>

namespace torvane {

void LinkItemBoard::Set(int n, std::string text) {
  {
    std::lock_guard lock(mutex_);
    items_[n] = std::move(text);
  }
  changed_.notify_all();
}

void LinkItemBoard::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

std::optional<std::string> LinkItemBoard::Item(int n) const {
  std::lock_guard lock(mutex_);
  const auto found = items_.find(n);
  if (found == items_.end()) return std::nullopt;
  return found->second;
}

std::string LinkItemBoard::WaitForChange(int n, const std::string& from,
                                         std::chrono::milliseconds timeout,
                                         const std::function<bool()>& abandoned) {
  std::unique_lock lock(mutex_);
  const auto text = [&] {
    const auto found = items_.find(n);
    // A missing item reads as "", so a wait from "" lasts until the item gets some text.
    return found == items_.end() ? std::string() : found->second;
  };
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const auto settled = [&] { return closed_ || text() != from; };
  while (!settled()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) break;
    // With a callback the wait is cut into slices: 250 ms becomes about 100, 100 and 50.
    const auto slice =
        abandoned ? std::min<std::chrono::steady_clock::duration>(deadline - now, kAbandonedCheck)
                  : deadline - now;
    if (changed_.wait_for(lock, slice, settled)) break;
    if (abandoned) {
      // The callback runs unlocked so that it does not hold up Set; the loop then tests again for
      // a change made meanwhile.
      lock.unlock();
      const bool gone = abandoned();
      lock.lock();
      if (gone) break;
    }
  }
  return text();
}

}  // namespace torvane
