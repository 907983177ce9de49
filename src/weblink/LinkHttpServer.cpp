#include "weblink/LinkHttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <limits>

namespace torvane {
namespace {

// The library listens with a backlog of 5 (built into it): a burst of new connections beyond
// that is dropped and waits a second for the retransmission. Listening again widens it.
class WideBacklogServer : public httplib::Server {
 public:
  bool WidenBacklog(int backlog) { return ::listen(svr_sock_, backlog) == 0; }
};

constexpr int kListenBacklog = 1024;

HttpRequest ExchangeOf(const httplib::Request& request, std::string body) {
  HttpRequest exchange;
  exchange.method = request.method;
  exchange.path = request.path;
  const std::size_t question = request.target.find('?');
  if (question != std::string::npos) exchange.query = request.target.substr(question + 1);
  for (const auto& [name, value] : request.params)
    exchange.parameters.emplace(name, value);
  exchange.contentType = request.get_header_value("Content-Type");
  exchange.body = std::move(body);
  exchange.remoteAddress = request.remote_addr;
  return exchange;
}

void Answer(const HttpReply& reply, httplib::Response& response) {
  response.status = reply.status;
  if (reply.status != 204) response.set_content(reply.body, reply.contentType.c_str());
}

}  // namespace

LinkHttpServer::LinkHttpServer(HttpServerSettings settings, Handler handler)
    : settings_(std::move(settings)), handler_(std::move(handler)) {}

LinkHttpServer::~LinkHttpServer() {
  Stop();
}

void LinkHttpServer::Route() {
  httplib::Server& server = *server_;
  server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Answer(handler_(ExchangeOf(request, "")), response);
  });
  // Bodies are read here, not by the library, which would refuse forms above 8 KiB; the
  // payload limit still applies.
  server.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& reader) {
    std::string body;
    const bool read = reader([&body](const char* data, std::size_t length) {
      body.append(data, length);
      return true;
    });
    if (!read) {
      // Above the body limit the library has set 413; otherwise the body was cut short.
      if (response.status == -1) response.status = 400;
      return;
    }
    Answer(handler_(ExchangeOf(request, std::move(body))), response);
  });
}

bool LinkHttpServer::Start() {
  if (server_) return true;
  auto owned = std::make_unique<WideBacklogServer>();
  WideBacklogServer& server = *owned;
  server_ = std::move(owned);
  const int threads = settings_.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_tcp_nodelay(true);
  // The library's default is SO_REUSEPORT, which would let a second program bind the same port
  // and share its connections: the link's state would be split between them.
  server.set_socket_options([](socket_t socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server.set_read_timeout(std::chrono::milliseconds(settings_.readTimeoutMilliseconds));
  server.set_write_timeout(std::chrono::milliseconds(settings_.writeTimeoutMilliseconds));
  server.set_keep_alive_timeout(settings_.keepAliveSeconds);
  server.set_keep_alive_max_count(std::numeric_limits<std::size_t>::max());
  server.set_payload_max_length(settings_.bodyLimit);
  server.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                              {"Content-Security-Policy", std::string(kContentSecurityPolicy)}});
  Route();
  int port = settings_.port;
  if (port == 0) {
    port = server.bind_to_any_port(settings_.address);
  } else if (!server.bind_to_port(settings_.address, port)) {
    port = -1;
  }
  if (port <= 0) {
    server_.reset();
    return false;
  }
  server.WidenBacklog(kListenBacklog);
  port_ = port;
  auto ended = std::make_shared<std::atomic<bool>>(false);
  listener_ = std::thread([&server, ended] {
    server.listen_after_bind();
    *ended = true;
  });
  // A stop before the listener runs would be lost: wait until it does.
  while (!server.is_running() && !*ended) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void LinkHttpServer::Stop() {
  if (!server_) return;
  server_->stop();
  if (listener_.joinable()) listener_.join();
  server_.reset();
}

}  // namespace torvane
