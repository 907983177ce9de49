#pragma once

#include <string>
#include <string_view>

namespace torvane {

// Turns a raw request ("GET /calc?x=1+2%2A3&nsig=4 HTTP/1.1") into fields name=value separated
// by the list separator: "+" becomes a blank, the part before "?" and the protocol of a request
// line (" HTTP/" and a version at the end of the line) become fields of their own, percent escapes
// are decoded left to right, and "&" and CR LF separate.
std::string DecodeQueryString(std::string_view raw);

// The value of the first field called name (exact case), blanks at both ends removed; "" when
// there is none.
std::string GetQueryValue(std::string_view fields, std::string_view name);

}  // namespace torvane
