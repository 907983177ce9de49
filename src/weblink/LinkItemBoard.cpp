/*
 * Keeps the latest text of each item under one mutex; a writer stores first, then wakes all
 * waiters, and each looks again at its own item and sleeps on if that one is unchanged.
 */
#include "weblink/LinkItemBoard.h"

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
                                         std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const auto text = [&] {
    const auto found = items_.find(n);
    return found == items_.end() ? std::string() : found->second;
  };
  // A missing item counts as empty text, so a wait from "" ends when the item first gets some.
  changed_.wait_for(lock, timeout, [&] { return closed_ || text() != from; });
  return text();
}

}  // namespace torvane
