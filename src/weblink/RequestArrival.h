#pragma once
// How much of its next request a client has sent, judged as the bytes arrive: the HTTP server's
// gate hands a connection on only once its whole request is there, so no thread waits on a slow
// client. The one reading of a request's bytes: the head is parsed here, once, and its framing
// (Content-Length, or a chunked body, never both) decides where the request ends, so the server
// never reads a request differently from the gate. Each call goes on from where the last one
// stopped; no byte is looked at twice.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "weblink/HttpExchange.h"

namespace torvane {

struct RequestLimits {
  std::size_t head = 32 * 1024;  // request line and headers, their ends included
  std::size_t body = 64 * 1024;  // the body, decoded
  std::size_t target = 8192;     // the request target of the request line
};

enum class Arrival {
  Partial,        // more is to come
  Whole,          // the request is there: Size() bytes
  HeadTooLarge,   // no end of the head within the head's limit (431)
  BodyTooLarge,   // a body beyond its limit (413)
  TargetTooLong,  // a request target beyond its limit (414)
  Malformed,  // a head that is no HTTP/1.x request, or framing that could be read two ways (400)
};

struct RequestHead {
  std::string method;
  std::string target;
  bool http10 = false;
  HttpHeaders headers;
  bool keepAlive = true;         // the client expects the connection to stay open
  bool expectsContinue = false;  // it waits for "100 Continue" before it sends the body

  std::string_view Header(std::string_view name) const { return HeaderValue(headers, name); }
};

class RequestArrival {
 public:
  explicit RequestArrival(RequestLimits limits = {}) : limits_(limits) {}

  // received: the connection's bytes from the start of this request on; earlier calls saw a
  // part of them. Once an answer other than Partial is given, it stays.
  Arrival Judge(std::string_view received);

  // The head, once the judgement went past it.
  const RequestHead& Head() const { return head_; }
  // The head is there, a body is to come, none of it has, and the client waits to be asked.
  bool AwaitsContinue(std::string_view received) const;
  // Bytes of the whole request, head and body as sent.
  std::size_t Size() const { return size_; }
  // The body of the whole request, a chunked one decoded.
  std::string Body(std::string_view received) const;
  // For the connection's next request.
  void Restart() { *this = RequestArrival(limits_); }

  // What a refused request's head, however little of it came, tells about the page for its
  // refusal: its path and its Accept header (empty when they did not come).
  static std::pair<std::string, std::string> PathAndAccept(std::string_view received);

 private:
  enum class Stage { Head, LengthBody, Chunks, Done };
  Arrival JudgeHead(std::string_view received);
  Arrival ParseHead(std::string_view head);
  Arrival ParseFraming();
  Arrival JudgeChunks(std::string_view received);
  Arrival Settle(Arrival arrival);

  RequestLimits limits_;
  Stage stage_ = Stage::Head;
  Arrival settled_ = Arrival::Partial;
  std::size_t scanned_ = 0;   // how far the end of the head was looked for
  std::size_t headSize_ = 0;  // the head with its empty line
  std::size_t bodySize_ = 0;  // a Content-Length body
  std::size_t size_ = 0;
  RequestHead head_;
  // A chunked body: where the next chunk's size line begins, the data found so far (offset and
  // length in the received bytes), their sum, and whether the last chunk came (trailers follow).
  std::size_t chunkAt_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> chunks_;
  std::size_t decoded_ = 0;
  bool inTrailers_ = false;
};

}  // namespace torvane
