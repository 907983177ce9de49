#pragma once
// Who sent a request of the link, as its HTTP connection tells: the peer's address and the
// X-Forwarded-For header a proxy in front of us adds. It travels beside the request text (a
// visitor controls that text, never this) from the web gateway to the contribution that checks
// a password, which slows guesses per address.

#include <string>
#include <vector>

namespace torvane {

struct RequestSender {
  std::string peer;          // "" when unknown (a program's command through /link/execute)
  std::string forwardedFor;  // as received, "" when absent
};

// The senders of the requests in flight, by request number.
class RequestSenders {
 public:
  virtual ~RequestSenders() = default;
  // From the link's thread; an empty sender for a number that is not in flight.
  virtual RequestSender SenderOf(int n) = 0;
};

// The proxies whose X-Forwarded-For is believed: [Options] "Trusted Proxies", a list of
// addresses separated by commas or blanks, with the word loopback for this machine's loopback
// and none for no proxy at all. Default: loopback. A loopback peer is a program of this machine
// (the nginx in front of us), which can reach the link's own endpoints anyway, so believing it
// grants nothing; without it every visitor behind that proxy would share one address, and five
// wrong passwords of one would slow all.
class TrustedProxies {
 public:
  static TrustedProxies Parse(const std::string& setting);
  bool Trusts(const std::string& address) const;

 private:
  bool loopback_ = true;
  std::vector<std::string> addresses_;
};

// The client's address: the peer's, or behind trusted proxies the nearest address of
// X-Forwarded-For that no trusted proxy holds (the header is read from the right, where our own
// proxies append). "" when the peer is unknown.
std::string ClientAddress(const RequestSender& sender, const TrustedProxies& trusted);

}  // namespace torvane
