#pragma once
// The names this server answers for: a request whose Host names another (a page elsewhere whose
// name was made to resolve to this machine, DNS rebinding) is refused, and so is a state-changing
// request whose Origin names another site. Always the loopback names (localhost, 127.0.0.1,
// [::1]) and the listening address; behind a proxy also the names it forwards ([Options] "Link
// Host Names"). A name matches alone or with the listening port; a configured name that carries
// a port matches with that port only.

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
  // of ours.
  bool IsOwnOrigin(std::string_view origin) const;

  // "Link Host Names": names separated by commas or blanks.
  static std::vector<std::string> ParseNames(std::string_view configured);

 private:
  std::vector<std::string> names_;  // in small letters
  std::atomic<int> port_{0};
};

}  // namespace torvane
