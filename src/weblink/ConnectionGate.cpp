#include "weblink/ConnectionGate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "weblink/HttpResponseText.h"
#include "weblink/RefusalPage.h"

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEventsPerWait = 256;
constexpr std::size_t kReadChunk = 64 * 1024;
// Watched for as long as the connection is open; a worker's connection is skipped meanwhile.
constexpr std::uint32_t kConnectionEvents = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// After its last answer a closing connection reads what the client still sends, so that closing
// with unread bytes (which resets the connection) cannot take the answer away from the client.
constexpr std::chrono::milliseconds kLinger{2000};
// A client that sends its request in many scraps (a byte at a time) is read at most once a
// pause, so that it cannot make the gate wake for every byte.
constexpr std::size_t kScrap = 256;
constexpr int kScrapsBeforePausing = 32;
constexpr std::chrono::milliseconds kScrapPause{10};

bool Watch(int epoll, int descriptor, std::uint32_t events) {
  epoll_event event{};
  event.events = events;
  event.data.fd = descriptor;
  return ::epoll_ctl(epoll, EPOLL_CTL_ADD, descriptor, &event) == 0;
}

std::string PeerOf(int descriptor) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  char host[NI_MAXHOST] = "";
  if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, nullptr, 0,
                    NI_NUMERICHOST) != 0) {
    return "";
  }
  return host;
}

// The refusal of a request judged unanswerable, and why, in the words a person can act on.
std::pair<int, std::string> RefusalOf(Arrival arrival, const RequestLimits& limits) {
  switch (arrival) {
    case Arrival::HeadTooLarge:
      return {431, "The request's head is larger than the " + std::to_string(limits.head / 1024) +
                       " KiB this server takes.\n"};
    case Arrival::BodyTooLarge:
      return {413, "The request is larger than the " + std::to_string(limits.body / 1024) +
                       " KiB this server takes. Send fewer memories or a shorter entry.\n"};
    case Arrival::TargetTooLong:
      return {414, "The address is longer than the " + std::to_string(limits.target) +
                       " characters this server takes; send the form instead.\n"};
    default:
      return {400, "The request could not be read.\n"};
  }
}

}  // namespace

class ConnectionGate::Loop {
 public:
  Loop(ConnectionGate& gate, std::size_t index) : gate_(gate), index_(index) {}
  ~Loop() {
    for (int descriptor : {epoll_, wake_}) {
      if (descriptor >= 0) ::close(descriptor);
    }
  }

  bool Open(int listener) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0 || !Watch(epoll_, wake_, EPOLLIN)) return false;
    return listener < 0 || Watch(epoll_, listener, EPOLLIN);
  }
  void StartThread() {
    thread_ = std::thread([this] { Run(); });
  }
  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  // From any thread.
  void Adopt(int descriptor) {
    Post([&] { adopted_.push_back(descriptor); });
  }
  void DropOldest() {
    Post([&] { ++drops_; });
  }
  void Return(GateConnection connection) {
    {
      std::lock_guard lock(inboxMutex_);
      if (!closed_) {
        returned_.push_back(std::move(connection));
        Wake();
        return;
      }
    }
    SendWhatGoesAndClose(connection);
  }
  // When the oldest waiting connection began to wait; the largest time when none waits.
  Clock::rep OldestWaitingSince() const { return oldestWaiting_; }

  // After the thread has ended.
  void CloseAll() {
    std::lock_guard lock(inboxMutex_);
    closed_ = true;
    for (int descriptor : adopted_)
      CloseDescriptor(descriptor);
    for (GateConnection& connection : returned_)
      SendWhatGoesAndClose(connection);
    adopted_.clear();
    returned_.clear();
    for (auto& [descriptor, entry] : entries_)
      SendWhatGoesAndClose(entry.connection);
    entries_.clear();
    deadlines_.clear();
  }

 private:
  // The gate has stopped: of an answer in hand, what the socket takes at once goes.
  void SendWhatGoesAndClose(const GateConnection& connection) {
    if (!connection.output.empty()) {
      [[maybe_unused]] const ssize_t sent =
          ::send(connection.descriptor, connection.output.data(), connection.output.size(),
                 MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    CloseDescriptor(connection.descriptor);
  }

  enum class State { Waiting, Sending, Lingering };
  struct Entry {
    GateConnection connection;
    State state = State::Waiting;
    Clock::time_point waitingSince;         // arrival, or the last answer
    std::pair<Clock::time_point, int> key;  // in deadlines_
    bool scheduled = false;
    bool drained = false;    // the last read found the socket empty; wait for the next event
    bool answering = false;  // output holds an answer (not only "100 Continue")
    bool continued = false;  // "100 Continue" was sent for the request in hand
    int scraps = 0;          // reads of less than kScrap for the request in hand
    bool paused = false;     // not read until its pause is over
  };

  template <class Change>
  void Post(Change change) {
    std::lock_guard lock(inboxMutex_);
    change();
    Wake();
  }

  void Run() {
    epoll_event events[kEventsPerWait];
    while (!gate_.stopping_) {
      const int count = ::epoll_wait(epoll_, events, kEventsPerWait, MillisecondsToNextDeadline());
      for (int i = 0; i < count && !gate_.stopping_; ++i) {
        const int descriptor = events[i].data.fd;
        if (descriptor == gate_.listener_) {
          gate_.AcceptAll();
        } else if (descriptor == wake_) {
          TakeInbox();
        } else if (const auto found = entries_.find(descriptor); found != entries_.end()) {
          found->second.drained = false;
          Pump(descriptor);
        }
      }
      ResumePaused();
      ExpireOverdue();
      PublishOldestWaiting();
    }
  }

  int MillisecondsToNextDeadline() const {
    if (deadlines_.empty() && paused_.empty()) return -1;
    Clock::time_point next =
        deadlines_.empty() ? Clock::time_point::max() : deadlines_.begin()->first;
    if (!paused_.empty()) next = std::min(next, paused_.front().first);
    const auto left = next - Clock::now();
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::clamp<decltype(milliseconds)>(milliseconds, 0, 60'000));
  }

  void TakeInbox() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
    std::vector<int> adopted;
    std::vector<GateConnection> returned;
    int drops = 0;
    {
      std::lock_guard lock(inboxMutex_);
      adopted.swap(adopted_);
      returned.swap(returned_);
      std::swap(drops, drops_);
    }
    for (; drops > 0; --drops)
      DropOldestWaiting();
    for (int descriptor : adopted)
      Admit(descriptor);
    for (GateConnection& connection : returned) {
      const int descriptor = connection.descriptor;
      Entry& entry = entries_[descriptor];
      entry.connection = std::move(connection);
      entry.answering = true;
      Schedule(entry, State::Sending, Clock::now() + gate_.limits_.write);
      Pump(descriptor);
    }
  }

  void Admit(int descriptor) {
    const int yes = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    Entry& entry = entries_[descriptor];
    entry.connection.descriptor = descriptor;
    entry.connection.loop = index_;
    entry.connection.peer = PeerOf(descriptor);
    entry.connection.arrival = RequestArrival(gate_.limits_.request);
    StartWaiting(entry);
    if (!Watch(epoll_, descriptor, kConnectionEvents)) return Close(descriptor);
    Pump(descriptor);  // it may have sent its request already
  }

  void Schedule(Entry& entry, State state, Clock::time_point deadline) {
    if (entry.scheduled) deadlines_.erase(entry.key);
    entry.scheduled = true;
    entry.state = state;
    entry.key = {deadline, entry.connection.descriptor};
    deadlines_.insert(entry.key);
  }
  void StartWaiting(Entry& entry) {
    entry.waitingSince = Clock::now();
    Schedule(entry, State::Waiting, entry.waitingSince + gate_.limits_.wait);
  }

  // Moves the connection on as far as it goes without waiting: sends, judges, answers, reads.
  void Pump(int descriptor) {
    Entry& entry = entries_.at(descriptor);
    GateConnection& connection = entry.connection;
    while (true) {
      if (entry.state == State::Lingering) return Linger(descriptor);
      if (!connection.output.empty() && !Send(entry)) return;
      if (connection.output.empty() && entry.state == State::Sending) {
        if (connection.closeAfterOutput) return StartLingering(entry);
        if (entry.answering) {
          StartWaiting(entry);
        } else {
          Schedule(entry, State::Waiting, entry.waitingSince + gate_.limits_.wait);
        }
        entry.answering = false;
      }
      if (!connection.output.empty()) return;  // the rest when the socket takes it
      std::string& received = connection.received;
      if (connection.arrival.Size() == 0 && !received.empty() &&
          (received.front() == '\r' || received.front() == '\n')) {
        // Line ends between requests (some clients send one after a body) are no request.
        received.erase(0, received.find_first_not_of("\r\n"));
      }
      const Arrival arrival = connection.arrival.Judge(received);
      if (arrival == Arrival::Whole) {
        entry.scraps = 0;
        if (!gate_.answer_(connection)) return HandOver(descriptor);
        entry.continued = false;
        BeginSending(entry);
        continue;
      }
      if (arrival != Arrival::Partial) {
        Refuse(entry, arrival);
        continue;
      }
      if (connection.arrival.AwaitsContinue(received) && !entry.continued) {
        entry.continued = true;
        connection.output = kContinue;
        entry.answering = false;
        Schedule(entry, State::Sending, Clock::now() + gate_.limits_.write);
        continue;
      }
      if (entry.drained || entry.paused) return;
      if (entry.scraps > kScrapsBeforePausing) return Pause(entry);
      const ssize_t got = Read(descriptor, received);
      if (got > 0) {
        entry.drained = static_cast<std::size_t>(got) < kReadChunk;
        if (static_cast<std::size_t>(got) < kScrap) ++entry.scraps;
        continue;
      }
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        entry.drained = true;
        return;
      }
      return Close(descriptor);  // the client has ended its side: no more is to come
    }
  }

  // Not announced (but for its end) until the pause is over: what it sends meanwhile waits in the
  // socket.
  void Pause(Entry& entry) {
    entry.paused = true;
    paused_.emplace_back(Clock::now() + kScrapPause, entry.connection.descriptor);
    Rewatch(entry.connection.descriptor, EPOLLRDHUP | EPOLLET);
  }
  void ResumePaused() {
    const Clock::time_point now = Clock::now();
    while (!paused_.empty() && paused_.front().first <= now) {
      const int descriptor = paused_.front().second;
      paused_.pop_front();
      const auto found = entries_.find(descriptor);
      if (found == entries_.end() || !found->second.paused) continue;
      found->second.paused = false;
      found->second.drained = false;
      found->second.scraps = kScrapsBeforePausing;  // one read, then another pause if a scrap
      Rewatch(descriptor, kConnectionEvents);
      Pump(descriptor);
    }
  }
  void Rewatch(int descriptor, std::uint32_t events) {
    epoll_event event{};
    event.events = events;
    event.data.fd = descriptor;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, descriptor, &event);
  }

  ssize_t Read(int descriptor, std::string& received) {
    const std::size_t room = gate_.limits_.request.head + 3 * gate_.limits_.request.body;
    if (received.size() >= room) {
      errno = 0;
      return 0;  // a request judged unfinished beyond any limit: nothing good can follow
    }
    const ssize_t got =
        ::recv(descriptor, scratch_, std::min(kReadChunk, room - received.size()), MSG_DONTWAIT);
    if (got > 0) received.append(scratch_, static_cast<std::size_t>(got));
    return got;
  }

  // False while some of the output is left for the socket to take.
  bool Send(Entry& entry) {
    GateConnection& connection = entry.connection;
    const ssize_t sent = ::send(connection.descriptor, connection.output.data(),
                                connection.output.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      Close(connection.descriptor);
      return false;
    }
    if (sent > 0) connection.output.erase(0, static_cast<std::size_t>(sent));
    return connection.output.empty();
  }

  void BeginSending(Entry& entry) {
    entry.answering = true;
    Schedule(entry, State::Sending, Clock::now() + gate_.limits_.write);
  }

  void Refuse(Entry& entry, Arrival arrival) {
    GateConnection& connection = entry.connection;
    const auto [status, text] = RefusalOf(arrival, gate_.limits_.request);
    const auto [path, accept] = RequestArrival::PathAndAccept(connection.received);
    connection.output = ResponseText(Refusal(status, text, WantsRefusalPage(path, accept)),
                                     gate_.siteHeaders_, {false, true});
    connection.closeAfterOutput = true;
    BeginSending(entry);
  }

  void StartLingering(Entry& entry) {
    ::shutdown(entry.connection.descriptor, SHUT_WR);
    entry.connection.received.clear();
    Schedule(entry, State::Lingering, Clock::now() + kLinger);
    Linger(entry.connection.descriptor);
  }
  void Linger(int descriptor) {
    while (true) {
      const ssize_t got = ::recv(descriptor, scratch_, kReadChunk, MSG_DONTWAIT);
      if (got > 0) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      return Close(descriptor);
    }
  }

  void HandOver(int descriptor) {
    const auto found = entries_.find(descriptor);
    GateConnection connection = std::move(found->second.connection);
    deadlines_.erase(found->second.key);
    entries_.erase(found);
    gate_.handOver_(std::move(connection));
  }

  void Close(int descriptor) {
    const auto found = entries_.find(descriptor);
    if (found == entries_.end()) return;
    deadlines_.erase(found->second.key);
    entries_.erase(found);
    CloseDescriptor(descriptor);
  }
  void CloseDescriptor(int descriptor) {
    ::close(descriptor);
    --gate_.open_;
  }

  void DropOldestWaiting() {
    for (const auto& [deadline, descriptor] : deadlines_) {
      if (entries_.at(descriptor).state == State::Waiting) return Close(descriptor);
    }
  }

  void ExpireOverdue() {
    const Clock::time_point now = Clock::now();
    while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
      const int descriptor = deadlines_.begin()->second;
      Entry& entry = entries_.at(descriptor);
      if (entry.state == State::Waiting && !entry.connection.received.empty()) {
        GateConnection& connection = entry.connection;
        const auto [path, accept] = RequestArrival::PathAndAccept(connection.received);
        connection.output = ResponseText(
            Refusal(408, "The request did not arrive in time.\n", WantsRefusalPage(path, accept)),
            gate_.siteHeaders_, {false, true});
        connection.closeAfterOutput = true;
        BeginSending(entry);
        Pump(descriptor);
      } else {
        Close(descriptor);  // an idle keep-alive connection, a slow reader, or done lingering
      }
    }
  }

  void PublishOldestWaiting() {
    Clock::rep oldest = std::numeric_limits<Clock::rep>::max();
    for (const auto& [deadline, descriptor] : deadlines_) {
      const Entry& entry = entries_.at(descriptor);
      if (entry.state == State::Waiting) {
        oldest = entry.waitingSince.time_since_epoch().count();
        break;
      }
    }
    oldestWaiting_ = oldest;
  }

  ConnectionGate& gate_;
  const std::size_t index_;
  int epoll_ = -1;
  int wake_ = -1;  // an eventfd: the inbox has something
  std::thread thread_;
  std::atomic<Clock::rep> oldestWaiting_{std::numeric_limits<Clock::rep>::max()};

  std::mutex inboxMutex_;
  std::vector<int> adopted_;
  std::vector<GateConnection> returned_;
  int drops_ = 0;
  bool closed_ = false;  // returns are closed at once

  // The loop's thread only. Waits differ (a request's, an answer's, a closing one's), so the
  // deadlines are kept in order apart from the connections.
  std::unordered_map<int, Entry> entries_;
  std::set<std::pair<Clock::time_point, int>> deadlines_;
  std::deque<std::pair<Clock::time_point, int>> paused_;  // all pauses equally long: in order
  char scratch_[kReadChunk];
};

ConnectionGate::ConnectionGate(int listener, GateLimits limits, HttpHeaders siteHeaders,
                               AnswerAtOnce answer, HandOver handOver)
    : listener_(listener),
      limits_(limits),
      siteHeaders_(std::move(siteHeaders)),
      answer_(std::move(answer)),
      handOver_(std::move(handOver)) {}

ConnectionGate::~ConnectionGate() {
  Stop();
  loops_.clear();
  for (int* descriptor : {&listener_, &spare_}) {
    if (*descriptor >= 0) ::close(*descriptor);
    *descriptor = -1;
  }
}

bool ConnectionGate::Start() {
  if (!loops_.empty()) return true;
  spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const std::size_t threads = std::max<std::size_t>(limits_.threads, 1);
  for (std::size_t i = 0; i < threads; ++i) {
    loops_.push_back(std::make_unique<Loop>(*this, i));
    // The first thread accepts and deals the connections out in turn.
    if (!loops_.back()->Open(i == 0 ? listener_ : -1)) {
      loops_.clear();
      return false;
    }
  }
  for (auto& loop : loops_)
    loop->StartThread();
  return true;
}

void ConnectionGate::Stop() {
  if (loops_.empty() || stopping_.exchange(true)) return;
  for (auto& loop : loops_)
    loop->Wake();
  for (auto& loop : loops_)
    loop->Join();
  for (auto& loop : loops_)
    loop->CloseAll();
  ::close(listener_);
  listener_ = -1;
}

void ConnectionGate::Return(GateConnection connection) {
  Loop& loop = *loops_.at(connection.loop);
  loop.Return(std::move(connection));
}

void ConnectionGate::AcceptAll() {
  while (true) {
    const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE) {
        MakeRoom();
        ShedOneConnection();
      }
      return;
    }
    if (open_ >= limits_.maxConnections && !MakeRoom()) {
      ::close(descriptor);  // every connection is being answered: the newcomer waits for none
      continue;
    }
    ++open_;
    Loop& loop = *loops_[nextLoop_];
    nextLoop_ = (nextLoop_ + 1) % loops_.size();
    loop.Adopt(descriptor);
  }
}

// Asks the thread whose waiting connection has waited longest to close it; false when no
// connection waits.
bool ConnectionGate::MakeRoom() {
  Loop* oldest = nullptr;
  for (auto& loop : loops_) {
    if (oldest == nullptr || loop->OldestWaitingSince() < oldest->OldestWaitingSince()) {
      oldest = loop.get();
    }
  }
  if (oldest == nullptr || oldest->OldestWaitingSince() == std::numeric_limits<Clock::rep>::max()) {
    return false;
  }
  oldest->DropOldest();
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

}  // namespace torvane
