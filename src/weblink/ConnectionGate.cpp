/*
 * Runs one epoll loop that holds sockets until their next request is whole and then passes them to
 * ready_. AcceptAll admits new sockets, Examine looks at what has arrived and decides what becomes
 * of the socket, and after each batch of events ExpireOverdue ends the waits that are over.
 * Workers give a socket back through Return, which queues it under returnedMutex_ and wakes the
 * loop, or end it through Close. A waiting socket is in both waiting_ and order_, which change
 * together; one with a worker is in neither and counts in busy_ instead.
 */
#include "weblink/ConnectionGate.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "weblink/RequestArrival.h"

namespace torvane {
namespace {

constexpr std::string_view kRequestTimeout =
    "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr std::string_view kHeadTooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: "
    "0\r\n\r\n";
constexpr std::string_view kBodyTooLarge =
    "HTTP/1.1 413 Payload Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr std::string_view kBadLength =
    "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr int kEventsPerWait = 256;
// One event per arrival of data, then silence until the gate asks again.
constexpr std::uint32_t kConnectionEvents = EPOLLIN | EPOLLRDHUP | EPOLLET | EPOLLONESHOT;
// Room for a whole request in the socket: the gate reads nothing before the request is whole.
constexpr int kReceiveBuffer = 256 * 1024;

bool Watch(int epoll, int descriptor, std::uint32_t events, int operation) {
  epoll_event event{};
  event.events = events;
  event.data.fd = descriptor;
  return ::epoll_ctl(epoll, operation, descriptor, &event) == 0;
}

void Prepare(int descriptor) {
  const int yes = 1;
  ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  ::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
}

}  // namespace

ConnectionGate::ConnectionGate(int listener, GateLimits limits, Ready ready)
    : listener_(listener), limits_(limits), ready_(std::move(ready)) {}

ConnectionGate::~ConnectionGate() {
  Stop();
  for (int* descriptor : {&listener_, &epoll_, &wake_, &spare_}) {
    if (*descriptor >= 0) ::close(*descriptor);
    *descriptor = -1;
  }
}

// A call while the thread runs changes nothing. After a failure the descriptors opened so far stay
// open until the destructor closes them. A missing spare_ is not a failure, since
// ShedOneConnection then just returns.
bool ConnectionGate::Start() {
  if (thread_.joinable()) return true;
  // Room for the largest head and body within the limits and one byte more: 32768 + 65536 + 1 =
  // 98305 with the default limits.
  peek_.resize(limits_.headLimit + limits_.bodyLimit + 1);
  epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (epoll_ < 0 || wake_ < 0 || !Watch(epoll_, listener_, EPOLLIN, EPOLL_CTL_ADD) ||
      !Watch(epoll_, wake_, EPOLLIN, EPOLL_CTL_ADD)) {
    return false;
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

// Must not be called from ready_, which runs on the gate's thread: the thread cannot join itself.
// The thread has ended before waiting_ and order_ are touched, so they need no lock here.
void ConnectionGate::Stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  Wake();
  thread_.join();
  std::vector<GateConnection> returned;
  {
    // Setting closed_ and emptying the queue under one lock leaves no gap: a connection a worker
    // returns is either in this swap or finds closed_ set and is closed by Return.
    std::lock_guard lock(returnedMutex_);
    closed_ = true;
    returned.swap(returned_);
  }
  for (GateConnection& connection : returned)
    Close(std::move(connection));
  for (const auto& [descriptor, waiting] : waiting_)
    ::close(descriptor);
  waiting_.clear();
  order_.clear();
  waitingCount_ = 0;
  ::close(listener_);
  listener_ = -1;
}

void ConnectionGate::Return(GateConnection connection) {
  {
    std::lock_guard lock(returnedMutex_);
    if (!closed_) {
      returned_.push_back(std::move(connection));
      // Woken while the lock is held, so no worker writes to wake_ once Stop has set closed_.
      Wake();
      return;
    }
  }
  Close(std::move(connection));
}

void ConnectionGate::Close(GateConnection connection) {
  ::close(connection.descriptor);
  --busy_;
}

// The eventfd adds up what is written, so several wakes before the loop reads it are taken in one
// pass.
void ConnectionGate::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void ConnectionGate::Run() {
  epoll_event events[kEventsPerWait];
  while (!stopping_) {
    const int count = ::epoll_wait(epoll_, events, kEventsPerWait, MillisecondsToNextDeadline());
    for (int i = 0; i < count && !stopping_; ++i) {
      const int descriptor = events[i].data.fd;
      if (descriptor == listener_) {
        AcceptAll();
      } else if (descriptor == wake_) {
        TakeReturned();
      } else {
        Examine(descriptor, (events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0);
      }
    }
    ExpireOverdue();
  }
}

int ConnectionGate::MillisecondsToNextDeadline() const {
  // Nobody is waiting: -1 lets epoll_wait sleep until an event comes.
  if (order_.empty()) return -1;
  const auto left = waiting_.at(order_.front()).deadline - Clock::now();
  // Rounded up, so 0.4 ms left becomes 1 ms; rounded down to 0, the loop would spin until the
  // deadline. A deadline already past is clamped to 0.
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::clamp<decltype(milliseconds)>(milliseconds, 0, 60'000));
}

void ConnectionGate::AcceptAll() {
  while (true) {
    const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE) {
        // Dropping a waiting connection frees a descriptor, so the accept is tried again. With
        // nobody waiting there is nothing to free but the spare.
        if (DropOldest()) continue;
        ShedOneConnection();
      }
      return;
    }
    if (OpenConnections() >= limits_.maxConnections && !DropOldest()) {
      ::close(descriptor);  // every connection is with a worker: the newcomer waits for none
      continue;
    }
    Prepare(descriptor);
    Admit({descriptor, ""}, false);
  }
}

bool ConnectionGate::DropOldest() {
  if (order_.empty()) return false;
  Drop(order_.front());
  return true;
}

// Without a descriptor to accept with, the waiting connection would be announced again at once,
// for ever: the spare descriptor makes room to accept it and close it.
void ConnectionGate::ShedOneConnection() {
  if (spare_ < 0) return;
  ::close(spare_);
  const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (descriptor >= 0) ::close(descriptor);
  spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// registered is false for a newly accepted socket and true for one back from a worker. The latter
// is still in the epoll set but disarmed by its one-shot event, so Examine arms it again instead
// of adding it. Either way a full wait begins, and the place at the end of order_ keeps the
// deadlines sorted.
void ConnectionGate::Admit(GateConnection connection, bool registered) {
  const int descriptor = connection.descriptor;
  order_.push_back(descriptor);
  Waiting& waiting = waiting_[descriptor];
  // Read before the move below, which may leave pending empty.
  waiting.begun = !connection.pending.empty();
  waiting.connection = std::move(connection);
  waiting.deadline = Clock::now() + limits_.wait;
  waiting.place = std::prev(order_.end());
  ++waitingCount_;
  if (!registered) {
    // Data already there is announced at once.
    if (!Watch(epoll_, descriptor, kConnectionEvents, EPOLL_CTL_ADD)) Drop(descriptor);
    return;
  }
  Examine(descriptor, false);  // it may have sent its next request already
}

void ConnectionGate::Examine(int descriptor, bool hungUp) {
  const auto found = waiting_.find(descriptor);
  if (found == waiting_.end()) return;  // announced before it was handed over or dropped
  Waiting& waiting = found->second;
  const std::string& pending = waiting.connection.pending;
  // The bytes a worker read too far come first, then those in the socket: 200 kept and 300 peeked
  // are judged as one text of 500. MSG_PEEK leaves the 300 in the socket for the worker to read.
  const std::size_t kept = std::min(pending.size(), peek_.size());
  std::memcpy(peek_.data(), pending.data(), kept);
  const ssize_t peeked =
      ::recv(descriptor, peek_.data() + kept, peek_.size() - kept, MSG_PEEK | MSG_DONTWAIT);
  if (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    return Drop(descriptor);
  }
  const std::size_t received = kept + static_cast<std::size_t>(std::max<ssize_t>(peeked, 0));
  waiting.begun = waiting.begun || received > 0;
  // Judged before the hang-up is looked at, so a client that sends a whole request and then ends
  // its side is still handed over.
  switch (
      ArrivalOf(std::string_view(peek_.data(), received), limits_.headLimit, limits_.bodyLimit)) {
    case Arrival::Whole:
      return HandOver(descriptor);
    case Arrival::HeadTooLarge:
      return Refuse(descriptor, kHeadTooLarge);
    case Arrival::BodyTooLarge:
      return Refuse(descriptor, kBodyTooLarge);
    case Arrival::BadLength:
      return Refuse(descriptor, kBadLength);
    case Arrival::Partial:
      break;
  }
  // The client has ended its side: the rest of the request will never come.
  if (peeked == 0 || hungUp) return Drop(descriptor);
  // The one-shot event is used up; unless the socket is armed again, the rest of the request would
  // not be announced.
  if (!Watch(epoll_, descriptor, kConnectionEvents, EPOLL_CTL_MOD)) Drop(descriptor);
}

void ConnectionGate::HandOver(int descriptor) {
  const auto found = waiting_.find(descriptor);
  GateConnection connection = std::move(found->second.connection);
  order_.erase(found->second.place);
  waiting_.erase(found);
  --waitingCount_;
  // Counted before ready_ runs, because a worker may call Close at once and busy_ is unsigned:
  // taking one from 0 would wrap round to a huge count.
  ++busy_;
  ready_(std::move(connection));
}

// What the client sent is read first: closing a socket with unread data resets the connection,
// and the client might then never see the answer.
void ConnectionGate::Refuse(int descriptor, std::string_view answer) {
  while (::recv(descriptor, peek_.data(), peek_.size(), MSG_DONTWAIT) > 0) {
  }
  [[maybe_unused]] const ssize_t sent =
      ::send(descriptor, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  Drop(descriptor);
}

void ConnectionGate::Drop(int descriptor) {
  const auto found = waiting_.find(descriptor);
  if (found == waiting_.end()) return;
  // The list entry goes first, as its iterator is stored in the map entry erased next.
  order_.erase(found->second.place);
  waiting_.erase(found);
  --waitingCount_;
  ::close(descriptor);
}

void ConnectionGate::ExpireOverdue() {
  const Clock::time_point now = Clock::now();
  // Refuse and Drop both remove the front entry, so each round meets the next oldest, and the
  // first deadline still ahead ends the search.
  while (!order_.empty()) {
    const Waiting& oldest = waiting_.at(order_.front());
    if (oldest.deadline > now) return;
    if (oldest.begun) {
      Refuse(order_.front(), kRequestTimeout);
    } else {
      Drop(order_.front());  // an idle keep-alive connection, or one that never spoke
    }
  }
}

void ConnectionGate::TakeReturned() {
  std::uint64_t count = 0;
  // Reset before the queue is taken: a connection returned in between causes at worst one wake for
  // an empty queue, whereas reading afterwards could swallow the wake of one still queued.
  [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
  std::vector<GateConnection> returned;
  {
    std::lock_guard lock(returnedMutex_);
    returned.swap(returned_);
  }
  for (GateConnection& connection : returned) {
    // Moves from the busy count to the waiting count, which Admit raises.
    --busy_;
    Admit(std::move(connection), true);
  }
}

}  // namespace torvane
