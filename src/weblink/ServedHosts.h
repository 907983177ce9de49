#pragma once
// The names this server answers for: a request whose Host names another (a page elsewhere whose
// name was made to resolve to this machine, DNS rebinding) is refused, and so is a state-changing
// request whose Origin names another site. Always the loopback names (localhost, 127.0.0.1,
// [::1]) and the listening address; behind a proxy also the names it forwards ([Options] "Link
// Host Names"). A name matches alone or with the listening port (the loopback names with any
// port, as a proxy on this machine forwards the port the browser used); a configured name that
// carries a port matches with that port only. An Origin is this site's when it names a host
// this server answers for, or the very host the request was sent to.

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

class ServedHosts {
 public:
  explicit ServedHosts(std::string_view address = "127.0.0.1",
                       const std::vector<std::string>& names = {});

  // The port listened on; until it is known, any port matches.
  void SetPort(int port) { port_ = port; }

  // A Host header's value ("localhost:8642", "[::1]", "calc.example.org").
  bool Names(std::string_view host) const;
  // An Origin header's value ("http://127.0.0.1:8642"); "null" and other schemes are no origin
  // of ours. host: the request's Host header, which passed Names.
  bool IsOwnOrigin(std::string_view origin, std::string_view host = {}) const;

  // The calculator's address under a name this server answers for, for a page shown under one it
  // does not: the listening address, or (listening everywhere) the first configured name, else
  // localhost; with the listening port unless the name carries one.
  std::string HomeAddress() const;

  // "Link Host Names": names separated by commas or blanks.
  static std::vector<std::string> ParseNames(std::string_view configured);

 private:
  bool Matches(std::string_view host, bool anyLoopbackPort) const;

  std::vector<std::string> names_;  // in small letters
  std::atomic<int> port_{0};
};

}  // namespace torvane
