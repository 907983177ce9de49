#pragma once
// The HTTP server's gate: a few threads, each an epoll loop over connections of its own, that
// read every connection's bytes as they arrive and judge its next request (RequestArrival). Only
// a whole request is answered: at once on the gate's thread when its answer never waits (a
// calculation, a page), or by a worker that gives the connection back once it has answered. The
// gate sends every answer without blocking, a slow reader's in parts. So idle keep-alive
// connections, clients that send or read a byte a second and connections opened and left alone
// cost a descriptor each, never a thread. A connection that has not delivered a whole request
// within the wait is closed (with 408 Request Timeout when it had begun one); a head or a body
// beyond its limit (431, 413), a target beyond its limit (414) and a request that reads two ways
// (400) are refused and the connection closed; a client that waits for "100 Continue" is told to
// go on. At the connection limit the connection that has waited longest makes room for a new one.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "weblink/HttpExchange.h"
#include "weblink/RequestArrival.h"

namespace torvane {

struct GateConnection {
  int descriptor = -1;
  std::size_t loop = 0;    // the gate thread it belongs to
  std::string peer;        // the peer's address as text
  std::string received;    // read and not yet answered: the request in hand first
  RequestArrival arrival;  // how far the request in hand has been judged
  std::string output;      // still to send
  bool closeAfterOutput = false;

  // The request in hand is answered (output holds the answer): its bytes go.
  void FinishRequest() {
    received.erase(0, arrival.Size());
    arrival.Restart();
  }
};

struct GateLimits {
  // From a connection's arrival, or from its last answer, to the end of its next request.
  std::chrono::milliseconds wait{5000};
  std::chrono::milliseconds write{5000};  // the whole of one answer
  RequestLimits request;
  std::size_t maxConnections = 4096;  // waiting, being answered and being sent to
  std::size_t threads = 1;
};

class ConnectionGate {
 public:
  // On a gate thread, for a connection whose request is whole: answers it at once (sets output
  // and closeAfterOutput, calls FinishRequest) and returns true, or returns false to hand it on.
  using AnswerAtOnce = std::function<bool(GateConnection&)>;
  // On a gate thread: the connection goes to a worker, which answers it and calls Return.
  using HandOver = std::function<void(GateConnection)>;

  // Takes over the listening socket (non-blocking). siteHeaders go on the gate's own refusals.
  ConnectionGate(int listener, GateLimits limits, HttpHeaders siteHeaders, AnswerAtOnce answer,
                 HandOver handOver);
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  // Starts the gate's threads; false when the system refuses what they need.
  bool Start();
  // Closes the listener and every connection, and ends the threads; connections returned later
  // get what the answer could send at once and are closed.
  void Stop();

  // From a worker: the connection, its answer in output, goes back to its gate thread.
  void Return(GateConnection connection);

  // Waiting, being answered and being sent to.
  std::size_t OpenConnections() const { return open_; }

 private:
  class Loop;
  friend class Loop;

  void AcceptAll();
  bool MakeRoom();
  void ShedOneConnection();

  int listener_;
  GateLimits limits_;
  HttpHeaders siteHeaders_;
  AnswerAtOnce answer_;
  HandOver handOver_;
  int spare_ = -1;  // given up for a moment when the process has no descriptor left
  std::vector<std::unique_ptr<Loop>> loops_;
  std::size_t nextLoop_ = 0;  // the acceptor's turn
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> open_{0};
};

}  // namespace torvane
