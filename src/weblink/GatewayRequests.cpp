/*
 * Keeps a fixed table of slots, one for each request number, behind one mutex. A web thread takes
 * a slot with Begin, sleeps in AwaitReply on that slot's own condition variable and gives it back
 * with End. Replied and Dropped meet in Settle, which records the result and wakes the sleeper. If
 * the waiter leaves first, End marks the slot Abandoned and the later Settle frees it.
 */
#include "weblink/GatewayRequests.h"

#include <algorithm>

namespace torvane {

GatewayRequests::GatewayRequests(int first, int last, int contributionLimit)
    : first_(first),
      contributionLimit_(contributionLimit),
      slots_(static_cast<std::size_t>(std::max(last - first + 1, 0))) {}

GatewayRequests::Slot* GatewayRequests::SlotOf(int n) {
  // Testing n < first_ first keeps the index from going negative. With first_ 100 and three slots,
  // 100 to 102 pass and 103 gives null.
  if (n < first_ || n - first_ >= static_cast<int>(slots_.size())) return nullptr;
  return &slots_[static_cast<std::size_t>(n - first_)];
}

void GatewayRequests::Free(Slot& slot) {
  // A slot already free is left alone, so contributions_ is never lowered twice for one request.
  if (slot.state == State::Free) return;
  if (slot.contribution) --contributions_;
  slot.state = State::Free;
  slot.contribution = false;
  slot.sender = {};
}

RequestSender GatewayRequests::SenderOf(int n) {
  std::lock_guard lock(mutex_);
  const Slot* slot = SlotOf(n);
  return slot != nullptr && slot->state != State::Free ? slot->sender : RequestSender{};
}

std::optional<int> GatewayRequests::Begin(RequestSender sender, bool contribution) {
  std::lock_guard lock(mutex_);
  if (closed_) return std::nullopt;
  if (contribution && contributions_ >= contributionLimit_) return std::nullopt;
  for (std::size_t tried = 0; tried < slots_.size(); ++tried) {
    // The search starts after the number given last: with three slots and next_ 2 it tries 2, 0,
    // 1.
    const std::size_t index = (next_ + tried) % slots_.size();
    Slot& slot = slots_[index];
    if (slot.state != State::Free) continue;
    slot.state = State::Waiting;
    slot.reply.clear();
    slot.sender = std::move(sender);
    slot.contribution = contribution;
    if (contribution) ++contributions_;
    next_ = (index + 1) % slots_.size();
    return first_ + static_cast<int>(index);
  }
  return std::nullopt;
}

GatewayRequests::Reply GatewayRequests::AwaitReply(int n, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  Slot* slot = SlotOf(n);
  if (slot == nullptr) return {Outcome::Failed, {}};
  // The state is tested before sleeping, so a reply that came between Begin and this call is not
  // missed.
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
  if (slot->state == State::Waiting) {
    // The contribution stays counted too, until Settle or Withdraw frees the slot.
    slot->state = State::Abandoned;
  } else {
    Free(*slot);
  }
  slot->reply.clear();
}

void GatewayRequests::Withdraw(int n) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = SlotOf(n)) Free(*slot);
}

void GatewayRequests::Settle(int n, State state, const std::string* reply) {
  std::lock_guard lock(mutex_);
  Slot* slot = SlotOf(n);
  if (slot == nullptr) return;
  if (slot->state == State::Abandoned) {
    Free(*slot);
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
    if (slot.state == State::Waiting) {
      slot.state = State::Failed;
      slot.settled.notify_one();
    }
  }
}

}  // namespace torvane
