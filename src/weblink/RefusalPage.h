#pragma once
// What the server answers when it refuses a request: a small page in the site's look that says
// why and leads back to the calculator, for a browser; the plain text alone for a program (the
// request link's endpoints, and every client whose Accept names no HTML).

#include <string>
#include <string_view>

#include "weblink/HttpExchange.h"

namespace torvane {

// Whether a refusal of a request for path, sent with this Accept header, is shown as a page.
bool WantsRefusalPage(std::string_view path, std::string_view accept);

// The refusal: status, and text (one line or two, ended by a line feed) that says why. The page
// leads back to home, the calculator under a name this server answers for; a page whose home is
// an address of its own (not a path) names none of the site's files, which would be refused too.
HttpReply Refusal(int status, std::string_view text, bool page, std::string_view home = "/");
HttpReply Refusal(int status, std::string_view text, const HttpRequest& request,
                  std::string_view home = "/");

// The reason phrase of a status ("Not Found").
std::string_view ReasonOf(int status);

}  // namespace torvane
