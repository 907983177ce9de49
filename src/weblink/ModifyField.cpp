#include "weblink/ModifyField.h"

#include "text/QueryString.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kFieldName = "MODIFY=";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Where the field's value starts in raw: behind the first "MODIFY=" that follows "&" or "?".
std::size_t ValueStart(std::string_view raw) {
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
    if (c == '+') c = ' ';
  }
  std::size_t i = text.find('%');
  // At least two characters must follow the "%"; a single hex digit ("%4G") stands for its
  // value and the character after it is dropped; %00 stays; a decoded "%" is not decoded again.
  while (i != std::string::npos && i + 2 < text.size()) {
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    if (low < 0) {
      low = high;
      high = -1;
    }
    if (low >= 0) {
      const int code = 16 * (high < 0 ? 0 : high) + low;
      if (code > 0) text.replace(i, 3, 1, static_cast<char>(code));
    }
    i = text.find('%', i + 1);
  }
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
