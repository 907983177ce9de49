/*
 * Turns a parsed head, a body and a peer into one HttpRequest. RequestOf splits the target at its
 * first "?", and both halves go through the same percent decoder, which treats "+" as a blank only
 * in the query. The peerGone callback stays unset here; a caller whose answer may wait has to set
 * it.
 */
#include "weblink/IncomingRequest.h"

#include "text/TextBasics.h"

namespace torvane {
namespace {

std::string Decoded(std::string_view text, bool plusIsBlank) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // A missing digit counts as -1, so "%4" at the end of the text is copied unchanged. In
      // "a%20b" the digits 2 and 0 give character 32, and i skips both.
      const int high = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += plusIsBlank && c == '+' ? ' ' : c;
  }
  return decoded;
}

}  // namespace

std::string DecodedPath(std::string_view path) {
  return Decoded(path, false);
}

std::map<std::string, std::string> ParametersOf(std::string_view query) {
  std::map<std::string, std::string> parameters;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view field = query.substr(0, amp);
    if (!field.empty()) {
      const std::size_t equals = field.find('=');
      const std::string_view name = field.substr(0, equals);
      const std::string_view value =
          equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
      // Decoding comes after the split, so "%26" in a value is no separator. As emplace keeps an
      // existing entry, "a=1&a=2&b" gives a = "1" and b = "".
      parameters.emplace(Decoded(name, true), Decoded(value, true));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return parameters;
}

HttpRequest RequestOf(const RequestHead& head, std::string body, std::string peer) {
  HttpRequest request;
  request.method = head.method;
  const std::string_view target = head.target;
  const std::size_t question = target.find('?');
  // Without a "?" the position is npos and substr takes the whole target.
  request.path = DecodedPath(target.substr(0, question));
  if (question != std::string_view::npos) {
    request.query = target.substr(question + 1);
    request.parameters = ParametersOf(request.query);
  }
  request.contentType = head.Header("Content-Type");
  request.body = std::move(body);
  request.remoteAddress = std::move(peer);
  request.headers = head.headers;
  for (const auto& [name, value] : head.headers) {
    if (!EqualsIgnoringCase(name, "X-Forwarded-For")) continue;
    if (!request.forwardedFor.empty()) request.forwardedFor += ",";
    request.forwardedFor += value;
  }
  return request;
}

}  // namespace torvane
