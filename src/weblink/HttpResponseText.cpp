/*
 * Writes head and body into one string, so the caller has a single buffer to send. The status
 * decides whether type, length and body may appear at all, while a HEAD request leaves out only
 * the body.
 */
#include "weblink/HttpResponseText.h"

#include "weblink/RefusalPage.h"

namespace torvane {
namespace {

void AppendHeader(std::string& text, std::string_view name, std::string_view value) {
  text.append(name).append(": ").append(value).append("\r\n");
}

}  // namespace

std::string ResponseText(const HttpReply& reply, const HttpHeaders& siteHeaders,
                         const ResponseFraming& framing) {
  // No body after these, and no length for 204 (RFC 9110 15.3.5).
  const bool bodiless = reply.status == 204 || reply.status == 304 || reply.status < 200;
  std::string text;
  // This only sizes the buffer: a longer head still fits, at the cost of another allocation.
  text.reserve(512 + (framing.headRequest || bodiless ? 0 : reply.body.size()));
  text.append("HTTP/1.1 ").append(std::to_string(reply.status)).append(" ");
  text.append(ReasonOf(reply.status)).append("\r\n");
  if (!bodiless) {
    if (!reply.contentType.empty()) AppendHeader(text, "Content-Type", reply.contentType);
    // For HEAD this still counts the body left out: a page of 1200 bytes gives 1200.
    AppendHeader(text, "Content-Length", std::to_string(reply.body.size()));
  }
  for (const auto& [name, value] : siteHeaders)
    AppendHeader(text, name, value);
  for (const auto& [name, value] : reply.headers)
    AppendHeader(text, name, value);
  if (framing.close) {
    AppendHeader(text, "Connection", "close");
  } else {
    // HTTP/1.1 connections stay open by default, so no Connection header is needed here.
    AppendHeader(text, "Keep-Alive", "timeout=" + std::to_string(framing.keepAliveSeconds));
  }
  text.append("\r\n");
  if (!bodiless && !framing.headRequest) text.append(reply.body);
  return text;
}

}  // namespace torvane
