#pragma once
// One HTTP request and its reply as the site's routes see them, apart from the HTTP library.

#include <map>
#include <string>

namespace torvane {

struct HttpRequest {
  std::string method;                             // "GET", "POST", ...
  std::string path;                               // decoded, without the query
  std::string query;                              // the raw text after "?", still percent-encoded
  std::map<std::string, std::string> parameters;  // the query decoded (first value of a name)
  std::string contentType;
  std::string body;
  std::string remoteAddress;  // the peer's IP address as text
  std::string forwardedFor;   // X-Forwarded-For, its headers joined by ",", "" when absent
};

struct HttpReply {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
};

}  // namespace torvane
