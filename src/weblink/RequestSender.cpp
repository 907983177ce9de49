/*
 * Works out which address a request came from when proxies may stand between the client and this
 * server. Parse turns the setting into a list of proxies, and ClientAddress asks that list at each
 * step back through the forwarded header.
 */
#include "weblink/RequestSender.h"

#include <arpa/inet.h>

#include <algorithm>

#include "text/TextBasics.h"
#include "weblink/PeerAddress.h"

namespace torvane {
namespace {

bool IsAddress(const std::string& text) {
  unsigned char bytes[16];
  return ::inet_pton(AF_INET, text.c_str(), bytes) == 1 ||
         ::inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

}  // namespace

TrustedProxies TrustedProxies::Parse(const std::string& setting) {
  TrustedProxies trusted;
  const std::vector<std::string> items = ListItems(setting);
  if (items.empty()) return trusted;
  // Any entry replaces the default, so a list of addresses alone no longer covers loopback; the
  // word must be given too.
  trusted.loopback_ = false;
  for (const std::string& item : items) {
    if (EqualsIgnoringCase(item, "loopback")) {
      trusted.loopback_ = true;
    } else if (!EqualsIgnoringCase(item, "none")) {
      trusted.addresses_.push_back(item);
    }
  }
  return trusted;
}

bool TrustedProxies::Trusts(const std::string& address) const {
  return (loopback_ && IsLoopbackAddress(address)) ||
         std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end();
}

std::string ClientAddress(const RequestSender& sender, const TrustedProxies& trusted) {
  std::string client = sender.peer;
  if (client.empty() || !trusted.Trusts(client)) return client;
  const std::vector<std::string> hops = ListItems(sender.forwardedFor);
  // With the header "A, B, C" and the peer and C both listed, C is taken, then B, which is not
  // listed and ends the walk; A is not looked at.
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    if (!IsAddress(*hop)) break;  // not written by a proxy of ours: the last good hop stands
    client = *hop;
    if (!trusted.Trusts(client)) break;
  }
  return client;
}

}  // namespace torvane
