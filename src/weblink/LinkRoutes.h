#pragma once
// What the link's HTTP server answers, apart from the transport: the request link for programs
// on this machine (/link/execute, /link/item/N), the web gateway (/calc) and the site's pages.
// Runs on the network threads: it never touches the program's state; it hands commands to the
// link's thread and reads what that thread published, or has a calculation answered by a
// function that is safe on any thread. Only requests for this server's own names are answered,
// and a state-changing request from a page of another site is refused.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "weblink/HttpExchange.h"

namespace torvane {

class GatewayRequests;
class LinkItemBoard;
class ServedHosts;
class SiteFiles;

struct LinkRoutesParts {
  // Hands a command to the link's thread; false when the link's queue is full.
  std::function<bool(std::string command)> execute;
  // The answer page of a calculation request (its fields decoded as the link decodes a
  // command), made at once on the calling thread (any thread: the server's gate threads), for
  // every /calc that is no contribution. Without it calculations go to the link's thread as
  // contributions do.
  std::function<std::string(const std::string& fields)> answerCalculation;
  LinkItemBoard& board;
  GatewayRequests& gateway;
  const SiteFiles& site;
  const ServedHosts& hosts;
};

struct LinkRouteLimits {
  std::chrono::milliseconds gatewayTimeout{30'000};   // longest wait for a calculation's answer
  std::chrono::milliseconds longestItemWait{60'000};  // cap of a link item's "wait"
  int itemWaits = 64;  // link item waits at once (each holds a worker); more are refused (503)
};

class LinkRoutes {
 public:
  explicit LinkRoutes(const LinkRoutesParts& parts, LinkRouteLimits limits = {})
      : p_(parts), limits_(limits) {}

  HttpReply Handle(const HttpRequest& request);
  // True for a request whose answer never waits: the server answers it on the thread that read
  // it. Waits are those for a link item's change, the link's queue and the one writer.
  bool AnswersAtOnce(const HttpRequest& request) const;

 private:
  bool FromAnotherSite(const HttpRequest& request) const;
  HttpReply Execute(const HttpRequest& request);
  HttpReply LinkItem(const HttpRequest& request, std::string_view number);
  HttpReply Calculate(const HttpRequest& request);
  HttpReply ThroughTheLink(const HttpRequest& request, const std::string& form, bool contribution);
  HttpReply AnswerPage(const std::string& reply, const HttpRequest& request);
  HttpReply SitePage(const HttpRequest& request);

  LinkRoutesParts p_;
  LinkRouteLimits limits_;
  std::atomic<int> itemWaits_{0};
};

}  // namespace torvane
