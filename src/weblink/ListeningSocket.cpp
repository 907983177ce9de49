/*
 * Resolves an address to its candidates and returns the first one on which a socket can be
 * created, bound and set listening, with the port really in use. An open descriptor passes to the
 * caller, who has to close it.
 */
#include "weblink/ListeningSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace torvane {
namespace {

int PortOf(int descriptor) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // The kernel is asked because for port 0 the number is chosen only by bind.
  if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  }
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  }
  return 0;
}

int BoundSocket(const addrinfo& candidate, int backlog) {
  // Both flags are set at creation, so a program started meanwhile by another thread cannot
  // inherit the descriptor.
  const int descriptor =
      ::socket(candidate.ai_family, candidate.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
               candidate.ai_protocol);
  if (descriptor < 0) return -1;
  const int yes = 1;
  ::setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(descriptor, candidate.ai_addr, candidate.ai_addrlen) != 0 ||
      ::listen(descriptor, backlog) != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

}  // namespace

std::optional<ListeningSocket> Listen(const std::string& address, int port, int backlog) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // Matters only for an empty address: the null name then means every local interface instead of
  // loopback.
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(address.empty() ? nullptr : address.c_str(), service.c_str(), &hints, &found) !=
      0) {
    return std::nullopt;
  }
  // Frees the list on each way out; the candidates point into it, so it has to outlive the loop.
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, ::freeaddrinfo);
  for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
    const int descriptor = BoundSocket(*candidate, backlog);
    if (descriptor >= 0) return ListeningSocket{descriptor, PortOf(descriptor)};
  }
  return std::nullopt;
}

}  // namespace torvane
