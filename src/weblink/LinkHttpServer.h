#pragma once
// The HTTP server of the request link (cpp-httplib): listens on one address, reads each request
// on a thread of its pool and hands it to the routes. Many keep-alive clients at once, a read
// timeout so a slow client holds up only its own thread, a limit on request bodies, and the
// site's security headers on every reply.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "weblink/HttpExchange.h"

namespace httplib {
class Server;
}

namespace torvane {

struct HttpServerSettings {
  std::string address = "127.0.0.1";
  int port = 8642;    // 0 = any free port
  int threads = 128;  // each keep-alive client holds one while connected
  int readTimeoutMilliseconds = 2000;
  int writeTimeoutMilliseconds = 5000;
  int keepAliveSeconds = 2;  // an idle connection holds its thread this long
  std::size_t bodyLimit = 64 * 1024;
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

  // Binds and starts serving on a thread of its own; false when the address cannot be bound.
  bool Start();
  // The port listened on (the chosen one for port 0); 0 before Start.
  int Port() const { return port_; }
  // Stops listening and waits for the threads to end.
  void Stop();

 private:
  void Route();

  HttpServerSettings settings_;
  Handler handler_;
  std::unique_ptr<httplib::Server> server_;
  std::thread listener_;
  int port_ = 0;
};

}  // namespace torvane
