#pragma once
// What the link's HTTP server answers, apart from the HTTP library: the request link for programs
// on this machine (/link/execute, /link/item/N), the web gateway (/calc) and the site's pages.
// Runs on the network threads: it never touches the program's state, it only hands commands to
// the link's thread and reads what that thread published.

#include <chrono>
#include <functional>
#include <string>

#include "weblink/HttpExchange.h"

namespace torvane {

class GatewayRequests;
class LinkItemBoard;
class SiteFiles;

struct LinkRoutesParts {
  // Hands a command to the link's thread; false when the link's queue is full.
  std::function<bool(std::string command)> execute;
  // The answer page of a calculation request (its decoded fields), made on the calling thread.
  // Without it calculations go to the link's thread as contributions do.
  std::function<std::string(const std::string& fields)> answerCalculation;
  LinkItemBoard& board;
  GatewayRequests& gateway;
  const SiteFiles& site;
};

struct LinkRouteLimits {
  std::chrono::milliseconds gatewayTimeout{30'000};   // longest wait for a calculation's answer
  std::chrono::milliseconds longestItemWait{60'000};  // cap of a link item's "wait"
};

class LinkRoutes {
 public:
  explicit LinkRoutes(const LinkRoutesParts& parts, LinkRouteLimits limits = {})
      : p_(parts), limits_(limits) {}

  HttpReply Handle(const HttpRequest& request);

 private:
  HttpReply Execute(const HttpRequest& request);
  HttpReply LinkItem(const HttpRequest& request, std::string_view number);
  HttpReply Calculate(const HttpRequest& request);
  HttpReply AnswerPage(const std::string& reply);
  HttpReply SitePage(const HttpRequest& request);

  LinkRoutesParts p_;
  LinkRouteLimits limits_;
};

}  // namespace torvane
