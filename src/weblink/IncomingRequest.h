#pragma once
// A request as the gate read it (its head, its body, its peer), in the form the routes see:
// the path decoded, the raw query beside its decoded parameters.

#include <map>
#include <string>
#include <string_view>

#include "weblink/HttpExchange.h"
#include "weblink/RequestArrival.h"

namespace torvane {

HttpRequest RequestOf(const RequestHead& head, std::string body, std::string peer);

// "%XX" decoded; a "%" without two hexadecimal digits stays, and so does "+".
std::string DecodedPath(std::string_view path);

// The fields of a query: "&" between them, the first "=" between name and value, "+" and
// "%XX" decoded; the first value of a name counts.
std::map<std::string, std::string> ParametersOf(std::string_view query);

}  // namespace torvane
