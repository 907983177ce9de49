#pragma once
// The HTTP server's waiting room. Every connection waits here, on one thread (epoll) and without
// a worker, until the whole of its next request has arrived; only then does a worker get it, and
// after the answer the connection comes back. Idle keep-alive connections, clients that send a
// byte a second and connections opened and left alone thus cost a descriptor each, never a
// worker. A connection that has not delivered a whole request within the wait is closed (with
// 408 Request Timeout when it had begun one), a head or a body beyond its limit is refused (431,
// 413), as is a body length that is no number (400), and at the connection limit the connection
// that has waited longest makes room for a new one.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace torvane {

struct GateConnection {
  int descriptor = -1;
  std::string pending;  // bytes of the next request already read from the socket
};

struct GateLimits {
  // From a connection's arrival, or from its last answer, to the end of its next request.
  std::chrono::milliseconds wait{5000};
  std::size_t headLimit = 32 * 1024;
  std::size_t bodyLimit = 64 * 1024;
  std::size_t maxConnections = 4096;  // waiting and with a worker
};

class ConnectionGate {
 public:
  // Called on the gate's thread with a connection whose whole request is there; must not block.
  using Ready = std::function<void(GateConnection)>;

  // Takes over the listening socket (non-blocking).
  ConnectionGate(int listener, GateLimits limits, Ready ready);
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  // Starts the gate's thread; false when the system refuses what it needs.
  bool Start();
  // Closes the listener and every waiting connection, and ends the thread; connections returned
  // later are closed.
  void Stop();

  // From a worker: the answer is sent and the connection stays open for the next request.
  void Return(GateConnection connection);
  // From a worker: the connection ends.
  void Close(GateConnection connection);

  // Waiting and with a worker.
  std::size_t OpenConnections() const { return waitingCount_ + busy_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Waiting {
    GateConnection connection;
    Clock::time_point deadline;
    std::list<int>::iterator place;  // in order_
    bool begun = false;              // some of a request has arrived
  };

  void Run();
  void AcceptAll();
  bool DropOldest();
  void ShedOneConnection();
  void Admit(GateConnection connection, bool registered);
  void Examine(int descriptor, bool hungUp);
  void HandOver(int descriptor);
  void Refuse(int descriptor, std::string_view answer);
  void Drop(int descriptor);
  void ExpireOverdue();
  void TakeReturned();
  void Wake();
  int MillisecondsToNextDeadline() const;

  int listener_;
  GateLimits limits_;
  Ready ready_;
  int epoll_ = -1;
  int wake_ = -1;   // an eventfd: returned connections, or Stop
  int spare_ = -1;  // given up for a moment when the process has no descriptor left
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> busy_{0};
  std::atomic<std::size_t> waitingCount_{0};

  std::mutex returnedMutex_;
  std::vector<GateConnection> returned_;
  bool closed_ = false;  // under returnedMutex_: returns are closed at once

  // The gate's thread only. All waits are equally long, so order_ (oldest first) is also the
  // order of the deadlines.
  std::unordered_map<int, Waiting> waiting_;
  std::list<int> order_;
  std::vector<char> peek_;
};

}  // namespace torvane
