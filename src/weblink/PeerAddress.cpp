/*
 * Tells whether an address is this machine's loopback, and uses that to decide whose address a
 * request counts under.
 */
#include "weblink/PeerAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>

#include "text/TextBasics.h"
#include "weblink/HttpExchange.h"

namespace torvane {

bool IsLoopbackAddress(std::string_view address) {
  const std::string text(address);
  in_addr v4{};
  if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6{};
  if (::inet_pton(AF_INET6, text.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

}  // namespace torvane

namespace torvane {

std::string ClientAddressOf(const HttpRequest& request) {
  const std::string_view forwarded = request.Header("X-Forwarded-For");
  // The header counts only when the connection comes from this machine, as from a local proxy; any
  // other peer could write what it likes there.
  if (forwarded.empty() || !IsLoopbackAddress(request.remoteAddress)) return request.remoteAddress;
  // Proxies append, so the last entry comes from the nearest one: "a, b" gives "b".
  const std::size_t comma = forwarded.rfind(',');
  const std::string_view last =
      TrimBlanksAndTabs(comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1));
  return last.empty() ? request.remoteAddress : std::string(last);
}

}  // namespace torvane
