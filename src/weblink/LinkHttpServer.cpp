#include "weblink/LinkHttpServer.h"

#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "weblink/ConnectionGate.h"
#include "weblink/ConnectionStream.h"
#include "weblink/ListeningSocket.h"

namespace torvane {

// The HTTP library's reading of requests, routing and writing of answers, one request at a time
// on a stream the server provides; the library's own listener and threads are not used.
class RequestProcessor : public httplib::Server {
 public:
  // Reads and answers one request. parsed: its head could be read (the connection is in step
  // for a next request); closed: the request asked to end the connection.
  bool AnswerOne(httplib::Stream& stream, bool& parsed, bool& closed) {
    return process_request(stream, false, closed, [&parsed](httplib::Request&) { parsed = true; });
  }
};

namespace {

constexpr int kListenBacklog = 1024;
// Descriptors kept for everything but connections: files, pipes, the gate's own.
constexpr rlim_t kReservedDescriptors = 64;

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
  for (std::size_t i = 0; i < request.get_header_value_count("X-Forwarded-For"); ++i) {
    exchange.forwardedFor += (i == 0 ? "" : ",") + request.get_header_value("X-Forwarded-For", i);
  }
  return exchange;
}

void Answer(const HttpReply& reply, httplib::Response& response) {
  response.status = reply.status;
  if (reply.status != 204) response.set_content(reply.body, reply.contentType.c_str());
}

std::size_t ConnectionLimit(std::size_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  const rlim_t room = limit.rlim_cur > 2 * kReservedDescriptors
                          ? limit.rlim_cur - kReservedDescriptors
                          : limit.rlim_cur / 2;
  return std::min<std::size_t>(wanted, room);
}

}  // namespace

LinkHttpServer::LinkHttpServer(HttpServerSettings settings, Handler handler)
    : settings_(std::move(settings)), handler_(std::move(handler)) {}

LinkHttpServer::~LinkHttpServer() {
  Stop();
}

void LinkHttpServer::Route() {
  RequestProcessor& server = *processor_;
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
  if (gate_) return true;
  const std::optional<ListeningSocket> listening =
      Listen(settings_.address, settings_.port, kListenBacklog);
  if (!listening) return false;
  processor_ = std::make_unique<RequestProcessor>();
  RequestProcessor& server = *processor_;
  // The Keep-Alive header tells the client to reuse an idle connection only a second short of
  // the gate's wait, so that it rarely sends a request just as the gate closes the connection.
  server.set_keep_alive_timeout(std::max(settings_.waitMilliseconds / 1000 - 1, 1));
  server.set_keep_alive_max_count(std::numeric_limits<std::size_t>::max());
  server.set_payload_max_length(settings_.bodyLimit);
  server.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                              {"Content-Security-Policy", std::string(kContentSecurityPolicy)}});
  Route();
  workers_ = std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(settings_.threads));
  GateLimits limits;
  limits.wait = std::chrono::milliseconds(settings_.waitMilliseconds);
  limits.headLimit = settings_.headLimit;
  limits.bodyLimit = settings_.bodyLimit;
  limits.maxConnections = ConnectionLimit(settings_.maxConnections);
  gate_ = std::make_unique<ConnectionGate>(
      listening->descriptor, limits, [this](GateConnection connection) {
        workers_->enqueue(
            [this, connection = std::move(connection)]() mutable { Serve(std::move(connection)); });
      });
  if (!gate_->Start()) {
    Stop();
    return false;
  }
  port_ = listening->port;
  return true;
}

void LinkHttpServer::Serve(GateConnection connection) {
  if (stopping_) return gate_->Close(std::move(connection));
  const auto now = ConnectionStream::Clock::now();
  ConnectionStream stream(connection.descriptor, std::move(connection.pending),
                          {std::chrono::milliseconds(settings_.readTimeoutMilliseconds),
                           now + std::chrono::milliseconds(settings_.waitMilliseconds),
                           std::chrono::milliseconds(settings_.writeTimeoutMilliseconds)});
  bool parsed = false;
  bool closed = false;
  bool answered = false;
  try {
    answered = processor_->AnswerOne(stream, parsed, closed);
  } catch (...) {
    // The connection ends; the client sees it closed.
  }
  connection.pending = stream.TakePending();
  if (answered && parsed && !closed && !stream.Failed() && !stopping_) {
    gate_->Return(std::move(connection));
  } else {
    gate_->Close(std::move(connection));
  }
}

std::size_t LinkHttpServer::OpenConnections() const {
  return gate_ ? gate_->OpenConnections() : 0;
}

void LinkHttpServer::Stop() {
  if (!workers_) return;
  stopping_ = true;
  if (gate_) gate_->Stop();
  // Requests in hand are answered; those still queued find the server stopping and end.
  workers_->shutdown();
  gate_.reset();
  workers_.reset();
  processor_.reset();
  stopping_ = false;
}

}  // namespace torvane
