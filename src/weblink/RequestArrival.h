#pragma once
// How much of its next request a client has sent, judged from the bytes received so far: the
// HTTP server's gate hands a connection to a worker only once its whole request is there, so no
// worker waits on a slow client.

#include <cstddef>
#include <string_view>

namespace torvane {

enum class Arrival {
  Partial,       // more is to come
  Whole,         // the head and its body are there, or the HTTP library must judge the rest
  HeadTooLarge,  // no end of the head within headLimit bytes
  BodyTooLarge,  // a Content-Length beyond bodyLimit
  BadLength,     // a Content-Length that is not a number of digits
};

// The head ends at its first empty line (CR LF after a line's end), as the HTTP library reads it.
// A body of Content-Length bytes up to bodyLimit must be there too. A chunked body and a body the
// client sends only after "100 Continue" (Expect) are left to the library, which reads them with
// its own timeouts.
Arrival ArrivalOf(std::string_view received, std::size_t headLimit, std::size_t bodyLimit);

}  // namespace torvane
