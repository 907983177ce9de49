/*
 * Serves reads from buffer_ first and from the socket only when that is used up, and sends writes
 * straight to the socket. Each wait goes through WaitFor, which bounds it by a timeout and a
 * deadline. A failed read or write sets failed_, which is not cleared again and stops further
 * writes. TakePending is for after the request has been read, as it empties the buffer.
 */
#include "weblink/ConnectionStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace torvane {
namespace {

constexpr std::size_t kReadChunk = 16 * 1024;

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

// On failure ip and port keep what the caller put in them. The numeric flags spare a name lookup.
void NumericAddress(int descriptor, AddressOf addressOf, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (addressOf(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return;
  }
  ip = host;
  port = std::atoi(service);
}

}  // namespace

ConnectionStream::ConnectionStream(int descriptor, std::string pending, Timeouts timeouts)
    : descriptor_(descriptor), buffer_(std::move(pending)), timeouts_(timeouts) {}

// With a timeout of 5000 ms and 1200.3 ms to the deadline, poll waits 1201 ms. After a signal the
// time left to the deadline is worked out anew.
bool ConnectionStream::WaitFor(short events, std::chrono::milliseconds timeout,
                               Clock::time_point deadline) const {
  while (true) {
    const auto left = std::min<Clock::duration>(timeout, deadline - Clock::now());
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    if (milliseconds <= 0) return false;
    pollfd watched{descriptor_, events, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(milliseconds));
    if (ready > 0) return true;  // a hang-up or an error shows in the read or write itself
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Buffered bytes count as readable without a poll, since the socket may be empty while the request
// lies in the buffer.
bool ConnectionStream::is_readable() const {
  return consumed_ < buffer_.size() || WaitFor(POLLIN, timeouts_.read, timeouts_.readDeadline);
}

bool ConnectionStream::is_writable() const {
  // Before the first write no deadline is running, and this question does not start one.
  const Clock::time_point deadline = writing_ ? writeDeadline_ : Clock::now() + timeouts_.write;
  return WaitFor(POLLOUT, timeouts_.write, deadline);
}

bool ConnectionStream::Fill() {
  // Discards the buffer, so it may be called only when all of it is consumed, as read checks.
  buffer_.clear();
  consumed_ = 0;
  while (WaitFor(POLLIN, timeouts_.read, timeouts_.readDeadline)) {
    buffer_.resize(kReadChunk);
    const ssize_t got = ::recv(descriptor_, buffer_.data(), buffer_.size(), 0);
    buffer_.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got > 0) return true;
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
  }
  failed_ = true;
  return false;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (consumed_ == buffer_.size() && !Fill()) return -1;
  const std::size_t count = std::min(size, buffer_.size() - consumed_);
  std::memcpy(ptr, buffer_.data() + consumed_, count);
  consumed_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  if (!writing_) {
    // The first write sets the deadline for the whole answer; later ones do not extend it.
    writing_ = true;
    writeDeadline_ = Clock::now() + timeouts_.write;
  }
  if (!failed_ && WaitFor(POLLOUT, timeouts_.write, writeDeadline_)) {
    const ssize_t sent = ::send(descriptor_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) return sent;
    // Nothing was sent but the stream has not failed: 0 leaves the caller free to try again.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  }
  failed_ = true;
  return -1;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  NumericAddress(descriptor_, ::getpeername, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  NumericAddress(descriptor_, ::getsockname, ip, port);
}

// With 900 bytes buffered and 700 consumed, the last 200 are returned.
std::string ConnectionStream::TakePending() {
  std::string pending = buffer_.substr(consumed_);
  buffer_.clear();
  consumed_ = 0;
  return pending;
}

}  // namespace torvane
