#pragma once
// One HTTP request and its reply as the site's routes see them, apart from the transport.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/TextBasics.h"

namespace torvane {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The value of the first header called name (any letter case); empty when there is none.
inline std::string_view HeaderValue(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return {};
}

struct HttpRequest {
  std::string method;                             // "GET", "POST", ...
  std::string path;                               // decoded, without the query
  std::string query;                              // the raw text after "?", still percent-encoded
  std::map<std::string, std::string> parameters;  // the query decoded (first value of a name)
  std::string contentType;
  std::string body;
  std::string remoteAddress;  // the peer's IP address as text
  std::string forwardedFor;   // X-Forwarded-For, its headers joined by ",", "" when absent
  HttpHeaders headers;        // as sent, in order
  // True once the client has gone (closed or reset its connection); for answers that wait.
  std::function<bool()> peerGone;

  std::string_view Header(std::string_view name) const { return HeaderValue(headers, name); }
};

struct HttpReply {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  HttpHeaders headers = {};  // beyond the type, the length and the site's own
};

}  // namespace torvane
