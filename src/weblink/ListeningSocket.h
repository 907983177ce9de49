#pragma once
// The HTTP server's listening socket: bound to an address (a name or a numeric IPv4 or IPv6
// address) and a port, non-blocking, with a backlog wide enough for a burst of new connections.

#include <optional>
#include <string>

namespace torvane {

struct ListeningSocket {
  int descriptor = -1;
  int port = 0;  // the one bound (the chosen one for port 0)
};

// Empty when no address of the name can be bound. SO_REUSEADDR, so a restart need not wait for
// the old connections' TIME_WAIT, but never SO_REUSEPORT, which would let a second program share
// the port (and split the link's state between them).
std::optional<ListeningSocket> Listen(const std::string& address, int port, int backlog);

}  // namespace torvane
