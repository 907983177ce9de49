#pragma once
// The request link served over HTTP for one session: owns the link (its queue and timer run on
// the thread of the session's event loop, which owns all state) and the HTTP server, whose
// threads only hand commands to that thread and read what it published. Used by the window
// (with Qt's loop) and by the headless program (with the plain loop).

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/SimplexSolver.h"
#include "app/WorkerCalculators.h"
#include "calculation/Calculator.h"
#include "config/Options.h"
#include "lists/DatabaseLists.h"
#include "weblink/GatewayRequests.h"
#include "weblink/LinkEvents.h"
#include "weblink/LinkHttpServer.h"
#include "weblink/LinkItemBoard.h"
#include "weblink/LinkRoutes.h"
#include "weblink/RequestLink.h"
#include "weblink/ServedHosts.h"
#include "weblink/SiteFiles.h"

namespace torvane {

class ContributionService;
class EventLoop;
class Session;

struct LinkServiceOptions {
  ContributionService* contributions = nullptr;
  // Writes the generated pages; called (in QuietMode) at start when one of them is missing.
  std::function<void()> writeReferencePages;
  std::optional<int> port;  // instead of [Options] "Link Port" (0 = any free port)
  // The threads that read requests and answer those that never wait, instead of [Options]
  // "Link Threads" (0 = one per core, at most 8).
  std::optional<int> answerThreads;
  int threads = 128;  // workers for answers that wait (link items, the link's queue, contributions)
  std::size_t queueLimit = 1024;  // commands waiting for the link; more are refused (503)
  int firstGatewayNumber = 1;     // the request numbers the web gateway uses
  int lastGatewayNumber = 1000;
  LinkRouteLimits limits;
};

class LinkService : private LinkEvents {
 public:
  LinkService(Session& session, EventLoop& loop, LinkServiceOptions options = {});
  ~LinkService() override;
  LinkService(const LinkService&) = delete;
  LinkService& operator=(const LinkService&) = delete;

  // On the loop's thread: the answer directory, the missing generated pages, then the server.
  // False when the server cannot listen.
  bool Start();
  // On the loop's thread: ends every wait and stops the server (waits for its threads).
  void Stop();

  // The port listened on (the chosen one when configured as 0); 0 before Start.
  int Port() const { return server_.Port(); }
  int ConfiguredPort() const { return options_.port.value_or(link_.Settings().port); }
  const std::string& Address() const { return address_; }
  RequestLink& Link() { return link_; }

 private:
  // From a network thread: false when the link's queue is full or the service stopped.
  bool Execute(std::string command);
  void WriteMissingPages();

  void LinkItemChanged(int n, std::string_view text) override;
  void ReplyPublished(int n, std::string_view reply) override;
  void RequestDropped(int n) override;
  void QueueLengthChanged(int length) override;

  Session& session_;
  EventLoop& loop_;
  LinkServiceOptions options_;
  // The link's requests are calculated apart from the window, with the options a program
  // starts with.
  Options calculationOptions_;
  SimplexSolver solver_{calculationOptions_, nullptr};
  DatabaseLists lists_;  // following the files, also when another program changes them
  Calculator calculator_;
  RequestLink link_;
  WorkerCalculators calculators_;  // the web gateway's, on the HTTP workers
  std::string address_;
  LinkItemBoard board_;
  GatewayRequests gateway_;
  SiteFiles site_;
  ServedHosts hosts_;
  LinkRoutes routes_;
  LinkHttpServer server_;
  std::atomic<std::size_t> posted_{0};  // handed to the loop, not yet executed
  std::atomic<std::size_t> queued_{0};  // waiting in the link's queue
  std::atomic<bool> stopped_{false};
  // Posted commands may outlive the service; they then do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace torvane
