#pragma once
// The key lists as the thread that reads the database last read them, for calculations on
// other threads: each takes the current ones at the start of its request and keeps them to its
// end, however often they are published meanwhile.

#include <memory>
#include <mutex>

#include "lists/KeyLists.h"

namespace torvane {

class PublishedKeyLists {
 public:
  PublishedKeyLists() : keys_(std::make_shared<const KeyLists>()) {}

  // Safe from any thread.
  void Publish(std::shared_ptr<const KeyLists> keys) {
    const std::lock_guard lock(mutex_);
    keys_ = std::move(keys);
  }
  std::shared_ptr<const KeyLists> Current() const {
    const std::lock_guard lock(mutex_);
    return keys_;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const KeyLists> keys_;
};

}  // namespace torvane
