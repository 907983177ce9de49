#pragma once

#include <string>
#include <string_view>

namespace torvane {

struct HttpRequest;

// True for an address of this machine's loopback: 127.0.0.0/8, ::1, and 127.x.y.z mapped into
// IPv6 (::ffff:127.x.y.z).
bool IsLoopbackAddress(std::string_view address);

// The address of the client a request comes from: the peer's, or behind a proxy on this machine
// (a loopback peer) the last address its X-Forwarded-For names, the one the proxy saw.
std::string ClientAddressOf(const HttpRequest& request);

}  // namespace torvane
