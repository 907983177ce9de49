#pragma once
// The HTTP server of the request link: connections wait in a gate (ConnectionGate) until their
// whole request has arrived, a pool of workers reads each request with cpp-httplib and hands it
// to the routes, and the connection goes back to the gate for its next request. So a worker is
// taken only by a request that is there to be answered: idle, slow and silent connections hold
// none. A limit on heads and bodies, and the site's security headers on every reply.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "weblink/HttpExchange.h"

namespace httplib {
class ThreadPool;
}

namespace torvane {

class ConnectionGate;
class RequestProcessor;
struct GateConnection;

struct HttpServerSettings {
  std::string address = "127.0.0.1";
  int port = 8642;    // 0 = any free port
  int threads = 128;  // workers: each answers one request at a time, its wait for the link included
  // A connection is closed when its next request has not wholly arrived this long after the
  // connection was opened or its last answer was sent (408 when the request had begun).
  int waitMilliseconds = 5000;
  int readTimeoutMilliseconds = 2000;   // a worker's wait for more of a body (a chunked one)
  int writeTimeoutMilliseconds = 5000;  // the whole of one answer
  std::size_t maxConnections = 4096;    // at most, and below the process's descriptor limit
  std::size_t headLimit = 32 * 1024;    // a longer head is refused (431)
  std::size_t bodyLimit = 64 * 1024;    // a longer body is refused (413)
};

// Only the site's own resources, and the inline event handlers of the generated pages.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; script-src-attr 'unsafe-inline'; style-src 'self'; "
    "img-src 'self'; form-action 'self'; frame-ancestors 'self'; base-uri 'none'; "
    "object-src 'none'";

class LinkHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  LinkHttpServer(HttpServerSettings settings, Handler handler);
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
  void Route();
  void Serve(GateConnection connection);

  HttpServerSettings settings_;
  Handler handler_;
  std::unique_ptr<RequestProcessor> processor_;
  std::unique_ptr<httplib::ThreadPool> workers_;
  std::unique_ptr<ConnectionGate> gate_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

}  // namespace torvane
