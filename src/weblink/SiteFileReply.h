#pragma once
// A file of the site as a reply, with what lets a browser keep it: Cache-Control (check with the
// server before each use), an ETag and a Last-Modified date; a request that names the copy the
// browser holds (If-None-Match, or failing that If-Modified-Since) gets 304 and no body.

#include "weblink/HttpExchange.h"
#include "weblink/SiteFiles.h"

namespace torvane {

HttpReply SiteFileReply(const SiteFile& file, const HttpRequest& request);

}  // namespace torvane
