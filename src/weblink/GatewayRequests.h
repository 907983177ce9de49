#pragma once
// The web gateway's requests in flight: each holds a request number of its own (no two at once
// share one, so no two share an answer file) and waits for the reply the link publishes on that
// number. Numbers are handed out in turn through the range, so each is used as rarely as can be.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "weblink/RequestSender.h"

namespace torvane {

class GatewayRequests final : public RequestSenders {
 public:
  // Contributions waiting at once, each holding a worker until its password is checked (some 15
  // a second): about two seconds of hashing.
  static constexpr int kContributionLimit = 32;

  // The request numbers first..last are the gateway's.
  GatewayRequests(int first, int last, int contributionLimit = kContributionLimit);

  // A free number for a new request from sender; empty when every number is in use, the gateway
  // closed, or (contribution) as many contributions as it takes are waiting already.
  std::optional<int> Begin(RequestSender sender = {}, bool contribution = false);
  // The sender of request n while it is in flight.
  RequestSender SenderOf(int n) override;

  enum class Outcome { Replied, TimedOut, Failed };
  struct Reply {
    Outcome outcome;
    std::string text;  // the reply published on the link item (Replied only)
  };
  // Waits for the reply to request n (Failed: dropped unanswered, or the gateway closed).
  Reply AwaitReply(int n, std::chrono::milliseconds timeout);
  // The gateway is done with request n. A request still in the link keeps its number until its
  // reply or its drop arrives, so a late reply never reaches a later request.
  void End(int n);
  // Request n never reached the link: its number is free at once.
  void Withdraw(int n);

  // From the link's thread. Numbers that are not the gateway's are ignored.
  void Replied(int n, const std::string& reply);
  void Dropped(int n);
  // Fails every wait and every later Begin.
  void Close();

 private:
  enum class State { Free, Waiting, Replied, Failed, Abandoned };
  struct Slot {
    State state = State::Free;
    std::string reply;
    RequestSender sender;
    bool contribution = false;
    std::condition_variable settled;
  };
  Slot* SlotOf(int n);
  void Settle(int n, State state, const std::string* reply);
  void Free(Slot& slot);

  const int first_;
  const int contributionLimit_;
  int contributions_ = 0;  // slots of contributions not yet free
  std::mutex mutex_;
  std::vector<Slot> slots_;
  std::size_t next_ = 0;
  bool closed_ = false;
};

}  // namespace torvane
