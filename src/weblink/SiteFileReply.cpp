/*
 * Sends a site file together with the validators a browser needs to ask again later. The file is
 * opened, checked and read whole first; its status then gives the tag and the date, and the
 * request's own headers are compared with these. A match turns the finished reply into a 304 that
 * keeps the headers and loses the body.
 */
#include "weblink/SiteFileReply.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "text/TextBasics.h"
#include "weblink/RefusalPage.h"

namespace torvane {
namespace {

constexpr const char* kDateFormat = "%a, %d %b %Y %H:%M:%S GMT";

std::string HttpDate(std::time_t seconds) {
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[64];
  return std::string(text, std::strftime(text, sizeof text, kDateFormat, &utc));
}

// -1 when the text is no HTTP date.
std::time_t SecondsOfHttpDate(std::string_view text) {
  std::tm utc{};
  // strptime needs text that ends in a NUL, which a string_view does not promise.
  const std::string copy(text);
  const char* end = ::strptime(copy.c_str(), kDateFormat, &utc);
  // Text left over after the date makes it invalid. The -1 lies before the time of any file
  // changed since 1970, so such a file is sent in full.
  if (end == nullptr || *end != '\0') return -1;
  return ::timegm(&utc);
}

// The size and the time of the last change, to the nanosecond: a file written anew differs.
std::string EntityTag(const struct stat& status) {
  char tag[96];
  std::snprintf(tag, sizeof tag, "\"%llx-%llx-%lx\"",
                static_cast<unsigned long long>(status.st_size),
                static_cast<unsigned long long>(status.st_mtim.tv_sec),
                static_cast<long>(status.st_mtim.tv_nsec));
  return tag;
}

// If-None-Match: "*", or a list of tags, weak ones ("W/...") compared by their tag.
bool MatchesTag(std::string_view list, std::string_view tag) {
  // For the list "a", W/"b" and the tag "b", the first item fails; the second loses its W/ and
  // matches.
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = TrimBlanksAndTabs(list.substr(0, comma));
    if (item.substr(0, 2) == "W/") item.remove_prefix(2);
    if (item == "*" || item == tag) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// read may deliver less than asked for, so it is repeated until size bytes are there. An error or
// an early end, as when the file has shrunk since fstat, fails the whole read.
bool ReadAll(int descriptor, std::size_t size, std::string& content) {
  content.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(descriptor, content.data() + done, size - done);
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

HttpReply SiteFileReply(const SiteFile& file, const HttpRequest& request) {
  // One descriptor for the file's status and its content, so the validators fit the bytes sent.
  const int descriptor = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (descriptor < 0) return Refusal(404, "Not found\n", request);
  HttpReply reply{200, file.contentType, "", {}};
  // The order matters: fstat supplies the size to read, and a directory or other special file is
  // turned away before any reading.
  const bool read = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                    ReadAll(descriptor, static_cast<std::size_t>(status.st_size), reply.body);
  ::close(descriptor);
  if (!read) return Refusal(404, "Not found\n", request);
  const std::string tag = EntityTag(status);
  reply.headers = {{"Cache-Control", "no-cache"},
                   {"ETag", tag},
                   {"Last-Modified", HttpDate(status.st_mtim.tv_sec)}};
  const std::string_view noneMatch = request.Header("If-None-Match");
  const std::string_view modifiedSince = request.Header("If-Modified-Since");
  // The date counts only when no tag was sent. It knows whole seconds, so it cannot tell two
  // changes within one second apart, as the tag can.
  const bool unchanged = !noneMatch.empty() ? MatchesTag(noneMatch, tag)
                         : !modifiedSince.empty()
                             ? SecondsOfHttpDate(modifiedSince) >= status.st_mtim.tv_sec
                             : false;
  if (unchanged) {
    reply.status = 304;
    reply.body.clear();
  }
  return reply;
}

}  // namespace torvane
