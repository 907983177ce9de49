#pragma once
// A reply as the bytes of an HTTP/1.1 response: status line, the reply's type and length, the
// site's headers on every reply, the reply's own, and how the connection goes on.

#include <string>

#include "weblink/HttpExchange.h"

namespace torvane {

struct ResponseFraming {
  bool headRequest = false;  // the length is that of the body, which is not sent
  bool close = false;        // the connection ends after this response
  int keepAliveSeconds = 4;  // how long the server keeps an idle connection, told the client
};

std::string ResponseText(const HttpReply& reply, const HttpHeaders& siteHeaders,
                         const ResponseFraming& framing);

}  // namespace torvane
