#pragma once
// The HTTP server of the request link: connections wait in a gate (ConnectionGate) until their
// whole request has arrived; a request whose answer never waits (a calculation, a page) is then
// answered at once on the gate's thread that read it, and one that may wait (a change of a link
// item, an answer of the link's queue, a contribution) by one of a pool of workers. So a thread
// is taken only by a request that is there to be answered: idle, slow and silent connections
// hold none. Limits on heads and bodies, and the site's security headers on every reply.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "weblink/HttpExchange.h"

namespace torvane {

class ConnectionGate;
class WorkerPool;
struct GateConnection;

struct HttpServerSettings {
  std::string address = "127.0.0.1";
  int port = 8642;  // 0 = any free port
  // The gate's threads, which read every request and answer those that never wait; 0 = one for
  // each core, at most kDefaultAnswerThreads.
  int answerThreads = 0;
  int threads = 128;  // workers: each answers one request that may wait at a time
  // A connection is closed when its next request has not wholly arrived this long after the
  // connection was opened or its last answer was sent (408 when the request had begun).
  int waitMilliseconds = 5000;
  int writeTimeoutMilliseconds = 5000;  // the whole of one answer
  std::size_t maxConnections = 4096;    // at most, and below the process's descriptor limit
  std::size_t headLimit = 32 * 1024;    // a longer head is refused (431)
  std::size_t bodyLimit = 64 * 1024;    // a longer body is refused (413)
};

inline constexpr int kDefaultAnswerThreads = 8;

// Only the site's own resources, and the inline event handlers of the generated pages.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; script-src-attr 'unsafe-inline'; style-src 'self'; "
    "img-src 'self'; form-action 'self'; frame-ancestors 'self'; base-uri 'none'; "
    "object-src 'none'";

// On every reply: no sniffed types, the policy above, and no address of ours in a Referer.
HttpHeaders SiteHeaders();

class LinkHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;
  // True for a request whose answer never waits (answered on the gate's thread).
  using AnswersAtOnce = std::function<bool(const HttpRequest&)>;

  // Without answersAtOnce every request goes to a worker.
  LinkHttpServer(HttpServerSettings settings, Handler handler, AnswersAtOnce answersAtOnce = {});
  ~LinkHttpServer();
  LinkHttpServer(const LinkHttpServer&) = delete;
  LinkHttpServer& operator=(const LinkHttpServer&) = delete;

  // Binds and starts serving; false when the address cannot be bound.
  bool Start();
  // The port listened on (the chosen one for port 0); 0 before Start.
  int Port() const { return port_; }
  // Connections open now, waiting or being answered.
  std::size_t OpenConnections() const;
  // Stops listening, closes every connection and waits for the workers to end.
  void Stop();

 private:
  bool AnswerAtOnce(GateConnection& connection);
  void Serve(GateConnection connection);
  void Answer(GateConnection& connection, const HttpRequest& request);

  HttpServerSettings settings_;
  Handler handler_;
  AnswersAtOnce answersAtOnce_;
  HttpHeaders siteHeaders_;
  std::unique_ptr<WorkerPool> workers_;
  std::unique_ptr<ConnectionGate> gate_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

}  // namespace torvane
