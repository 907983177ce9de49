#include "weblink/LinkRoutes.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "text/QueryString.h"
#include "text/TextBasics.h"
#include "text/WholeFile.h"
#include "weblink/CalculationAnswers.h"
#include "weblink/GatewayRequests.h"
#include "weblink/LinkItemBoard.h"
#include "weblink/PeerAddress.h"
#include "weblink/RefusalPage.h"
#include "weblink/RequestNumber.h"
#include "weblink/ServedHosts.h"
#include "weblink/SiteFileReply.h"
#include "weblink/SiteFiles.h"

namespace torvane {
namespace {

constexpr std::string_view kLinkPrefix = "/link/";
// Starts with kLinkPrefix, so items also pass the loopback check in Handle.
constexpr std::string_view kItemPrefix = "/link/item/";
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";

HttpReply Plain(int status, std::string text) {
  return {status, "text/plain; charset=utf-8", std::move(text), {{"Cache-Control", "no-store"}}};
}

HttpReply NotAllowed(std::string_view allowed, const HttpRequest& request) {
  HttpReply reply = Refusal(405, "Method not allowed\n", request);
  reply.headers.emplace_back("Allow", allowed);
  return reply;
}

// A whole number of digits only, within [0, limit].
std::optional<long long> WholeNumber(std::string_view text, long long limit) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end check refuses "12a"; it
  // accepts a minus sign, so "-5" is refused by the sign check. Overflow sets error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > limit) {
    return std::nullopt;
  }
  return value;
}

// The answer file a reply names: the reply is answer file, request ID and time, joined by commas
// (the ID and the time hold none; the file's path may).
std::string AnswerFileOfReply(const std::string& reply) {
  // Searched from the right because the path may hold commas: "/a,b/linkr7.htm,7,12:30" gives
  // "/a,b/linkr7.htm". With fewer than two commas the result is empty.
  const std::size_t last = reply.rfind(',');
  if (last == std::string::npos || last == 0) return "";
  const std::size_t middle = reply.rfind(',', last - 1);
  return middle == std::string::npos ? "" : reply.substr(0, middle);
}

bool IsFormContent(std::string_view contentType) {
  // Without a ";" find gives npos and substr keeps the whole text; with one, a charset or other
  // parameter behind it is ignored.
  const std::string_view type = contentType.substr(0, contentType.find(';'));
  return EqualsIgnoringCase(TrimBlanks(type), kFormType);
}

// The form a /calc request sends: the query of a GET, the body of a POST.
const std::string& FormOf(const HttpRequest& request) {
  return request.method == "POST" ? request.body : request.query;
}

// Whether fields (decoded as the request link decodes its requests) hold one of this name.
bool HasDecodedField(const std::string& fields, std::string_view name) {
  std::string key(1, kListSeparator);
  key.append(name).push_back('=');
  return fields.find(key) != std::string::npos;
}

bool HasField(std::string_view form, std::string_view name) {
  return HasDecodedField(DecodeQueryString("?" + std::string(form)), name);
}

bool IsContribution(const HttpRequest& request) {
  return request.path == "/calc" && HasField(FormOf(request), "MODIFY");
}

bool WaitsForAnItem(const HttpRequest& request) {
  if (!request.path.starts_with(kItemPrefix)) return false;
  if (request.parameters.find("changed-from") == request.parameters.end()) return false;
  const auto wait = request.parameters.find("wait");
  return wait != request.parameters.end() && wait->second != "0" && !wait->second.empty();
}

HttpReply Page(std::string page) {
  return {200, "text/html; charset=utf-8", std::move(page), {{"Cache-Control", "no-store"}}};
}

}  // namespace

bool LinkRoutes::AnswersAtOnce(const HttpRequest& request) const {
  if (request.path == "/calc") return p_.answerCalculation && !IsContribution(request);
  return !WaitsForAnItem(request);
}

// A browser names the page a request comes from (Origin), or at least whether it is this site
// (Sec-Fetch-Site); a program sends neither. Under "Referrer-Policy: no-referrer" a browser
// sends its form posts with the Origin "null", and only Sec-Fetch-Site can tell.
bool LinkRoutes::FromAnotherSite(const HttpRequest& request) const {
  const std::string_view origin = request.Header("Origin");
  if (!origin.empty() && origin != "null") {
    return !p_.hosts.IsOwnOrigin(origin, request.Header("Host"));
  }
  const std::string_view site = request.Header("Sec-Fetch-Site");
  if (site.empty()) return !origin.empty();
  return !EqualsIgnoringCase(site, "same-origin") && !EqualsIgnoringCase(site, "none");
}

HttpReply LinkRoutes::Handle(const HttpRequest& request) {
  // A request without Host (HTTP/1.0) was sent to this address itself; a browser always names it.
  const std::string_view host = request.Header("Host");
  if (!host.empty() && !p_.hosts.Names(host)) {
    // The page's own links would name the refused host again: they lead to this server's name.
    return Refusal(421, "This server does not answer for the name " + std::string(host) + ".\n",
                   request, p_.hosts.HomeAddress());
  }
  if ((request.method == "POST" || IsContribution(request)) && FromAnotherSite(request)) {
    return Refusal(403, "Requests from the pages of other sites are refused.\n", request);
  }
  const std::string& path = request.path;
  if (path.starts_with(kLinkPrefix)) {
    // Programs on this machine only, whatever address the server listens on.
    if (!IsLoopbackAddress(request.remoteAddress)) return Plain(403, "Forbidden\n");
    if (path == "/link/execute") return Execute(request);
    if (path.starts_with(kItemPrefix)) {
      return LinkItem(request, std::string_view(path).substr(kItemPrefix.size()));
    }
    return Plain(404, "Not found\n");
  }
  if (path == "/calc") return Calculate(request);
  return SitePage(request);
}

HttpReply LinkRoutes::Execute(const HttpRequest& request) {
  if (request.method != "POST") return NotAllowed("POST", request);
  if (!RequestNumberOf(request.body)) {
    return Plain(400, "The request number is beyond " + std::to_string(kMaxRequestNumber) + "\n");
  }
  if (!p_.execute(request.body)) return Plain(503, "The link's queue is full\n");
  return {204, "", "", {}};
}

HttpReply LinkRoutes::LinkItem(const HttpRequest& request, std::string_view number) {
  if (request.method != "GET") return NotAllowed("GET", request);
  const std::optional<long long> n = WholeNumber(number, kMaxRequestNumber);
  if (!n) return Plain(404, "Not found\n");
  const int item = static_cast<int>(*n);
  const auto from = request.parameters.find("changed-from");
  if (from == request.parameters.end()) return Plain(200, p_.board.Item(item).value_or(""));
  long long wait = 0;
  if (const auto waitText = request.parameters.find("wait"); waitText != request.parameters.end()) {
    wait = WholeNumber(waitText->second, limits_.longestItemWait.count()).value_or(0);
  }
  if (wait == 0) return Plain(200, p_.board.WaitForChange(item, from->second, {}));
  // Each wait holds a worker: beyond the limit the others would find none.
  struct Counted {
    std::atomic<int>& count;
    ~Counted() { --count; }
  } counted{itemWaits_};
  if (itemWaits_.fetch_add(1) >= limits_.itemWaits) {
    return Plain(503, "Too many clients wait for link items; try again\n");
  }
  return Plain(200, p_.board.WaitForChange(item, from->second, std::chrono::milliseconds(wait),
                                           request.peerGone));
}

HttpReply LinkRoutes::Calculate(const HttpRequest& request) {
  if (request.method == "POST") {
    if (!IsFormContent(request.contentType)) {
      return Refusal(415, "Send the form as application/x-www-form-urlencoded\n", request);
    }
  } else if (request.method != "GET") {
    return NotAllowed("GET, POST", request);
  }
  const std::string& form = FormOf(request);
  // The same fields the link would decode from the request as a command.
  const std::string fields = DecodeQueryString("0 GET /calc?" + form + " HTTP/1.1");
  const bool contribution = HasDecodedField(fields, "MODIFY");
  if (request.method == "GET" && (contribution || HasDecodedField(fields, "pass"))) {
    return Refusal(400,
                   "Contributions are sent with the form only (POST), never in the address: an "
                   "address with a password in it lands in logs and in the browser's history.\n",
                   request);
  }
  if (p_.answerCalculation && !contribution) {
    // A request that asks for no calculation (nor reaction) has no answer page, as the link
    // writes none.
    if (!CalculationAnswers::HasAnswer(fields)) {
      return Refusal(404, "This request has no answer\n", request);
    }
    return Page(p_.answerCalculation(fields));
  }
  return ThroughTheLink(request, form, contribution);
}

HttpReply LinkRoutes::ThroughTheLink(const HttpRequest& request, const std::string& form,
                                     bool contribution) {
  // Contributions wait for the one password thread: only so many hold a worker at once.
  const std::optional<int> n =
      p_.gateway.Begin({request.remoteAddress, request.forwardedFor}, contribution);
  if (!n && contribution) {
    return Refusal(503,
                   "Too many contributions are waiting to be checked; try again in a few "
                   "seconds\n",
                   request);
  }
  if (!n) return Refusal(503, "The calculator is busy; try again\n", request);
  if (!p_.execute(std::to_string(*n) + " GET /calc?" + form + " HTTP/1.1")) {
    p_.gateway.Withdraw(*n);
    return Refusal(503, "The calculator is busy; try again\n", request);
  }
  const GatewayRequests::Reply reply = p_.gateway.AwaitReply(*n, limits_.gatewayTimeout);
  HttpReply answer;
  switch (reply.outcome) {
    case GatewayRequests::Outcome::Replied:
      answer = AnswerPage(reply.text, request);
      break;
    case GatewayRequests::Outcome::TimedOut:
      answer = Refusal(504, "No answer in time\n", request);
      break;
    case GatewayRequests::Outcome::Failed:
      answer = Refusal(503, "The request was not answered\n", request);
  }
  // The answer file is read before the number (and so the file) can go to another request.
  p_.gateway.End(*n);
  return answer;
}

HttpReply LinkRoutes::AnswerPage(const std::string& reply, const HttpRequest& request) {
  // Not through a link: the answer folder is the program's, and a link there is planted.
  std::optional<std::string> page = ReadWholeFile(AnswerFileOfReply(reply), SymbolicLinks::Refuse);
  if (!page) return Refusal(404, "This request has no answer\n", request);
  return Page(std::move(*page));
}

HttpReply LinkRoutes::SitePage(const HttpRequest& request) {
  if (request.method != "GET" && request.method != "HEAD") return NotAllowed("GET, HEAD", request);
  const std::optional<SiteFile> file = p_.site.Resolve(request.path);
  if (!file) return Refusal(404, "Not found\n", request);
  return SiteFileReply(*file, request);
}

}  // namespace torvane
