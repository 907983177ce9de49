/*
 * Tracks each request number as a small state machine under one mutex. Begin takes a Free slot to
 * Waiting, Settle or Close moves it on and wakes the waiter, and End releases it. AwaitReply does
 * not release the number, so each successful Begin needs a later End or Withdraw.
 */
#include "weblink/GatewayRequests.h"

#include <algorithm>

namespace torvane {

// The range 10 to 12 gives three slots; a last below first gives none, and Begin then finds no
// number. The vector never grows, as a condition variable cannot be moved.
GatewayRequests::GatewayRequests(int first, int last)
    : first_(first), slots_(static_cast<std::size_t>(std::max(last - first + 1, 0))) {}

GatewayRequests::Slot* GatewayRequests::SlotOf(int n) {
  if (n < first_ || n - first_ >= static_cast<int>(slots_.size())) return nullptr;
  return &slots_[static_cast<std::size_t>(n - first_)];
}

std::optional<int> GatewayRequests::Begin() {
  std::lock_guard lock(mutex_);
  if (closed_) return std::nullopt;
  for (std::size_t tried = 0; tried < slots_.size(); ++tried) {
    const std::size_t index = (next_ + tried) % slots_.size();
    Slot& slot = slots_[index];
    if (slot.state != State::Free) continue;
    slot.state = State::Waiting;
    slot.reply.clear();
    next_ = (index + 1) % slots_.size();
    return first_ + static_cast<int>(index);
  }
  return std::nullopt;
}

GatewayRequests::Reply GatewayRequests::AwaitReply(int n, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  Slot* slot = SlotOf(n);
  if (slot == nullptr) return {Outcome::Failed, {}};
  // A reply that came before this call is returned without waiting, because the state is tested
  // first.
  if (!slot->settled.wait_for(lock, timeout, [&] { return slot->state != State::Waiting; })) {
    return {Outcome::TimedOut, {}};
  }
  if (slot->state == State::Replied) return {Outcome::Replied, slot->reply};
  return {Outcome::Failed, {}};
}

void GatewayRequests::End(int n) {
  std::lock_guard lock(mutex_);
  Slot* slot = SlotOf(n);
  if (slot == nullptr) return;
  // After a timeout the slot is still Waiting and becomes Abandoned; the late Settle then frees it
  // without storing the reply.
  slot->state = slot->state == State::Waiting ? State::Abandoned : State::Free;
  slot->reply.clear();
}

void GatewayRequests::Withdraw(int n) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = SlotOf(n)) slot->state = State::Free;
}

void GatewayRequests::Settle(int n, State state, const std::string* reply) {
  std::lock_guard lock(mutex_);
  Slot* slot = SlotOf(n);
  if (slot == nullptr) return;
  if (slot->state == State::Abandoned) {
    slot->state = State::Free;
  } else if (slot->state == State::Waiting) {
    slot->state = state;
    if (reply != nullptr) slot->reply = *reply;
    slot->settled.notify_one();
  }
}

void GatewayRequests::Replied(int n, const std::string& reply) {
  Settle(n, State::Replied, &reply);
}

void GatewayRequests::Dropped(int n) {
  Settle(n, State::Failed, nullptr);
}

void GatewayRequests::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (Slot& slot : slots_) {
    // Abandoned slots have no waiter left to wake.
    if (slot.state == State::Waiting) {
      slot.state = State::Failed;
      slot.settled.notify_one();
    }
  }
}

}  // namespace torvane
