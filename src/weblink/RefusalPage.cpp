/*
 * Builds the reply to a refused request, either as bare text or as a small HTML page around the
 * same text. The overload that takes the request picks the form from its path and Accept header
 * and passes the choice to the other, which does the building. The page's title and heading join
 * the status number with its reason phrase.
 */
#include "weblink/RefusalPage.h"

#include "text/EscapeHtml.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// The closing slash counts: "/link" alone does not match.
constexpr std::string_view kLinkPrefix = "/link/";

// Adding the part's length to the position, rather than subtracting it from the text's, keeps a
// text shorter than the part from wrapping around to a huge bound.
bool Holds(std::string_view text, std::string_view part) {
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    if (EqualsIgnoringCase(text.substr(at, part.size()), part)) return true;
  }
  return false;
}

}  // namespace

std::string_view ReasonOf(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 421:
      return "Misdirected Request";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      // Other statuses take the phrase of their class: 302 gives "OK", 418 "Bad Request", 502
      // "Internal Server Error".
      return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Internal Server Error";
  }
}

bool WantsRefusalPage(std::string_view path, std::string_view accept) {
  if (path.starts_with(kLinkPrefix)) return false;
  return Holds(accept, "text/html");
}

HttpReply Refusal(int status, std::string_view text, bool page, std::string_view home) {
  HttpReply reply{status, "text/plain; charset=utf-8", std::string(text), {}};
  // Set before the early return, so that both forms forbid caching.
  reply.headers.emplace_back("Cache-Control", "no-store");
  if (!page) return reply;
  const std::string title = std::to_string(status) + " " + std::string(ReasonOf(status));
  // A page that leads elsewhere is shown under a name whose files are refused as well.
  const bool filesServed = home.substr(0, 1) == "/";
  reply.contentType = "text/html; charset=utf-8";
  // The text loses its closing line feeds here, while the plain form keeps them. If it holds
  // nothing else, the search gives npos, npos + 1 wraps to 0 and the paragraph stays empty.
  reply.body =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"color-scheme\" content=\"light dark\">\n<title>Torvane: " +
      title + "</title>\n" +
      (filesServed ? "<link rel=\"icon\" href=\"/web/torvane.svg\" type=\"image/svg+xml\">\n"
                     "<link rel=\"stylesheet\" href=\"/web/torvane.css\">\n"
                   : "") +
      "</head>\n<body class=\"refusal\">\n"
      "<header class=\"banner\">\n<a class=\"brand\" href=\"" +
      EscapeMarkup(home) +
      "\">Torvane</a>\n"
      "<span class=\"tagline\">chemistry calculator</span>\n</header>\n<main class=\"narrow\">\n"
      "<h1>" +
      title + "</h1>\n<p>" +
      EscapeForTemplate(std::string_view(text).substr(0, text.find_last_not_of('\n') + 1)) +
      "</p>\n<p><a href=\"" + EscapeMarkup(home) +
      "\">Back to the calculator</a></p>\n</main>\n</body>\n</html>\n";
  return reply;
}

HttpReply Refusal(int status, std::string_view text, const HttpRequest& request,
                  std::string_view home) {
  return Refusal(status, text, WantsRefusalPage(request.path, request.Header("Accept")), home);
}

}  // namespace torvane
