#include "weblink/ServedHosts.h"

#include <algorithm>

#include "text/TextBasics.h"

namespace torvane {
namespace {

// An address as it stands in a Host header: an IPv6 address in brackets.
std::string AsHostName(std::string_view address) {
  if (address.find(':') != std::string_view::npos && address.front() != '[') {
    return "[" + LowerCase(address) + "]";
  }
  return LowerCase(address);
}

// Splits "name:port" ("[v6]:port"); false when it is neither a name nor a name with a port.
bool SplitHost(std::string_view host, std::string_view& name, std::string_view& port) {
  std::size_t colon = std::string_view::npos;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') return false;
      colon = close + 1;
    }
  } else {
    colon = host.find(':');
    if (colon != std::string_view::npos && host.find(':', colon + 1) != std::string_view::npos) {
      return false;  // an IPv6 address without brackets
    }
  }
  name = host.substr(0, colon);
  port = colon == std::string_view::npos ? std::string_view() : host.substr(colon + 1);
  return !name.empty() && (colon == std::string_view::npos ||
                           (!port.empty() && std::all_of(port.begin(), port.end(), [](char c) {
                             return c >= '0' && c <= '9';
                           })));
}

}  // namespace

ServedHosts::ServedHosts(std::string_view address, const std::vector<std::string>& names)
    : names_{"localhost", "127.0.0.1", "[::1]"} {
  // An address that listens everywhere names no host: the names to answer for are configured.
  if (!address.empty() && address != "0.0.0.0" && address != "::") {
    names_.push_back(AsHostName(address));
  }
  for (const std::string& name : names)
    names_.push_back(LowerCase(name));
}

bool ServedHosts::Names(std::string_view host) const {
  return Matches(host, true);
}

bool ServedHosts::Matches(std::string_view host, bool anyLoopbackPort) const {
  const std::string lowered = LowerCase(host);
  std::string_view name, port;
  if (!SplitHost(lowered, name, port)) return false;
  const int listening = port_;
  const bool ourPort = port.empty() || listening == 0 || port == std::to_string(listening);
  // No page elsewhere can make a browser name a loopback address (it is no rebinding), and a
  // proxy on this machine forwards the port the browser used.
  const bool loopback = name == "localhost" || name == "127.0.0.1" || name == "[::1]";
  for (const std::string& served : names_) {
    if (served == lowered || (served == name && (ourPort || (anyLoopbackPort && loopback)))) {
      return true;
    }
  }
  return false;
}

bool ServedHosts::IsOwnOrigin(std::string_view origin, std::string_view host) const {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (origin.size() > scheme.size() &&
        EqualsIgnoringCase(origin.substr(0, scheme.size()), scheme)) {
      const std::string_view authority = origin.substr(scheme.size());
      if (authority.find('/') != std::string_view::npos) return false;
      // The page came from the very place the request went to: its own site, behind a proxy too.
      if (!host.empty() && EqualsIgnoringCase(authority, host) && Names(host)) return true;
      return Matches(authority, false);
    }
  }
  return false;
}

std::string ServedHosts::HomeAddress() const {
  // The loopback names come first, then the listening address when it names a host, then the
  // configured names.
  constexpr std::size_t kLoopbackNames = 3;
  const std::string& name =
      names_.size() > kLoopbackNames ? names_[kLoopbackNames] : names_.front();
  std::string_view host, port;
  std::string address = "http://" + name;
  const int listening = port_;
  if (SplitHost(name, host, port) && port.empty() && listening != 0) {
    address += ":" + std::to_string(listening);
  }
  return address + "/";
}

std::vector<std::string> ServedHosts::ParseNames(std::string_view configured) {
  return ListItems(configured);
}

}  // namespace torvane
