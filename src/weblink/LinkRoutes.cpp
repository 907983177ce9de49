#include "weblink/LinkRoutes.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "text/QueryString.h"
#include "text/TextBasics.h"
#include "text/WholeFile.h"
#include "weblink/GatewayRequests.h"
#include "weblink/LinkItemBoard.h"
#include "weblink/PeerAddress.h"
#include "weblink/RequestNumber.h"
#include "weblink/SiteFiles.h"

namespace torvane {
namespace {

constexpr std::string_view kLinkPrefix = "/link/";
constexpr std::string_view kItemPrefix = "/link/item/";
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";

HttpReply Plain(int status, std::string text) {
  return {status, "text/plain; charset=utf-8", std::move(text)};
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A whole number of digits only, within [0, limit].
std::optional<long long> WholeNumber(std::string_view text, long long limit) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > limit) {
    return std::nullopt;
  }
  return value;
}

// The answer file a reply names: the reply is answer file, request ID and time, joined by commas
// (the ID and the time hold none; the file's path may).
std::string AnswerFileOfReply(const std::string& reply) {
  const std::size_t last = reply.rfind(',');
  if (last == std::string::npos || last == 0) return "";
  const std::size_t middle = reply.rfind(',', last - 1);
  return middle == std::string::npos ? "" : reply.substr(0, middle);
}

bool IsFormContent(std::string_view contentType) {
  const std::string_view type = contentType.substr(0, contentType.find(';'));
  return EqualsIgnoringCase(TrimBlanks(type), kFormType);
}

}  // namespace

HttpReply LinkRoutes::Handle(const HttpRequest& request) {
  const std::string& path = request.path;
  if (StartsWith(path, kLinkPrefix)) {
    // Programs on this machine only, whatever address the server listens on.
    if (!IsLoopbackAddress(request.remoteAddress)) return Plain(403, "Forbidden\n");
    if (path == "/link/execute") return Execute(request);
    if (StartsWith(path, kItemPrefix)) {
      return LinkItem(request, std::string_view(path).substr(kItemPrefix.size()));
    }
    return Plain(404, "Not found\n");
  }
  if (path == "/calc") return Calculate(request);
  return SitePage(request);
}

HttpReply LinkRoutes::Execute(const HttpRequest& request) {
  if (request.method != "POST") return Plain(405, "Method not allowed\n");
  if (!RequestNumberOf(request.body)) {
    return Plain(400, "The request number is beyond " + std::to_string(kMaxRequestNumber) + "\n");
  }
  if (!p_.execute(request.body)) return Plain(503, "The link's queue is full\n");
  return {204, "", ""};
}

HttpReply LinkRoutes::LinkItem(const HttpRequest& request, std::string_view number) {
  if (request.method != "GET") return Plain(405, "Method not allowed\n");
  const std::optional<long long> n = WholeNumber(number, kMaxRequestNumber);
  if (!n) return Plain(404, "Not found\n");
  const int item = static_cast<int>(*n);
  const auto from = request.parameters.find("changed-from");
  if (from == request.parameters.end()) return Plain(200, p_.board.Item(item).value_or(""));
  long long wait = 0;
  if (const auto waitText = request.parameters.find("wait"); waitText != request.parameters.end()) {
    wait = WholeNumber(waitText->second, limits_.longestItemWait.count()).value_or(0);
  }
  return Plain(200, p_.board.WaitForChange(item, from->second, std::chrono::milliseconds(wait)));
}

HttpReply LinkRoutes::Calculate(const HttpRequest& request) {
  std::string query;
  if (request.method == "GET") {
    query = request.query;
  } else if (request.method == "POST") {
    if (!IsFormContent(request.contentType)) {
      return Plain(415, "Send the form as application/x-www-form-urlencoded\n");
    }
    query = request.body;
  } else {
    return Plain(405, "Method not allowed\n");
  }
  // The same fields the link would decode from the request as a command.
  const std::string fields = DecodeQueryString("0 GET /calc?" + query + " HTTP/1.1");
  const bool contribution = Contains(fields, std::string(1, kListSeparator) + "MODIFY=");
  if (p_.answerCalculation && !contribution) {
    // A request that asks for no calculation has no answer page, as the link writes none.
    if (!Contains(fields, std::string(1, kListSeparator) + "CALC=")) {
      return Plain(404, "This request has no answer\n");
    }
    return {200, "text/html; charset=utf-8", p_.answerCalculation(fields)};
  }
  // Contributions wait for the one password thread: only so many hold a worker at once.
  const std::optional<int> n =
      p_.gateway.Begin({request.remoteAddress, request.forwardedFor}, contribution);
  if (!n && contribution) {
    return Plain(503,
                 "Too many contributions are waiting to be checked; try again in a few "
                 "seconds\n");
  }
  if (!n) return Plain(503, "The calculator is busy; try again\n");
  if (!p_.execute(std::to_string(*n) + " GET /calc?" + query + " HTTP/1.1")) {
    p_.gateway.Withdraw(*n);
    return Plain(503, "The calculator is busy; try again\n");
  }
  const GatewayRequests::Reply reply = p_.gateway.AwaitReply(*n, limits_.gatewayTimeout);
  HttpReply answer;
  switch (reply.outcome) {
    case GatewayRequests::Outcome::Replied:
      answer = AnswerPage(reply.text);
      break;
    case GatewayRequests::Outcome::TimedOut:
      answer = Plain(504, "No answer in time\n");
      break;
    case GatewayRequests::Outcome::Failed:
      answer = Plain(503, "The request was not answered\n");
  }
  // The answer file is read before the number (and so the file) can go to another request.
  p_.gateway.End(*n);
  return answer;
}

HttpReply LinkRoutes::AnswerPage(const std::string& reply) {
  // Not through a link: the answer folder is the program's, and a link there is planted.
  std::optional<std::string> page = ReadWholeFile(AnswerFileOfReply(reply), SymbolicLinks::Refuse);
  if (!page) return Plain(404, "This request has no answer\n");
  return {200, "text/html; charset=utf-8", std::move(*page)};
}

HttpReply LinkRoutes::SitePage(const HttpRequest& request) {
  if (request.method != "GET" && request.method != "HEAD") {
    return Plain(405, "Method not allowed\n");
  }
  const std::optional<SiteFile> file = p_.site.Resolve(request.path);
  if (!file) return Plain(404, "Not found\n");
  std::optional<std::string> content = ReadWholeFile(file->path);
  if (!content) return Plain(404, "Not found\n");
  return {200, file->contentType, std::move(*content)};
}

}  // namespace torvane
