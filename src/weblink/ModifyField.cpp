/*
 * Cuts the field out of the still encoded request and decodes it only then, so encoded separators
 * inside the value cannot end it early.
 */
#include "weblink/ModifyField.h"

#include "text/PercentEscapes.h"
#include "text/QueryString.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kFieldName = "MODIFY=";

// Where the field's value starts in raw: behind the first "MODIFY=" that follows "&" or "?".
std::size_t ValueStart(std::string_view raw) {
  // In "?a=MODIFY=1&MODIFY=2" the first hit follows "=" and is passed over; the value is "2".
  for (std::size_t at = raw.find(kFieldName); at != std::string_view::npos;
       at = raw.find(kFieldName, at + 1)) {
    if (at > 0 && (raw[at - 1] == '&' || raw[at - 1] == '?')) return at + kFieldName.size();
  }
  return std::string_view::npos;
}

}  // namespace

std::string DecodeFormValue(std::string_view encoded) {
  std::string text(encoded);
  for (char& c : text) {
    // Has to come before the percent escapes: "1%2B1+2" gives "1+1 2", while the other order would
    // blank the encoded plus too.
    if (c == '+') c = ' ';
  }
  DecodePercentEscapes(text);
  return text;
}

std::string ModifyFieldOf(std::string_view raw, std::string_view fields) {
  const std::size_t start = ValueStart(raw);
  if (start == std::string_view::npos) return GetQueryValue(fields, "MODIFY");
  std::size_t end = raw.find('&', start);
  if (end == std::string_view::npos) end = raw.size();
  const std::size_t protocol = raw.substr(0, end).find(" HTTP", start);
  if (protocol != std::string_view::npos) end = protocol;
  return std::string(TrimBlanks(DecodeFormValue(raw.substr(start, end - start))));
}

}  // namespace torvane
