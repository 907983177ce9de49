#include "text/QueryString.h"

#include "text/PercentEscapes.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// True when a protocol version ("1.1", "2") starts at from and runs to the end of its line.
bool VersionEndsLine(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '.'))
    ++end;
  if (end == from || !IsDigit(text[from])) return false;
  return end == text.size() || text[end] == '\r' || text[end] == '\n';
}

// Only the protocol of a request line (" HTTP/" and a version at the end of its line) becomes a
// field of its own, so a value that merely contains "HTTP" (a name such as "HTTP Admin") stays
// whole.
void SplitOffProtocol(std::string& text) {
  constexpr std::string_view kProtocol = " HTTP/";
  for (std::size_t at = text.find(kProtocol); at != std::string::npos;
       at = text.find(kProtocol, at + 1)) {
    if (!VersionEndsLine(text, at + kProtocol.size())) continue;
    text.replace(at + 1, 4, "&HTTP=");
  }
}

}  // namespace

std::string DecodeQueryString(std::string_view raw) {
  std::string text(raw);
  ReplaceAll(text, "+", " ");
  ReplaceAll(text, "?", "?&");
  SplitOffProtocol(text);
  DecodePercentEscapes(text);
  ReplaceAll(text, "&", std::string_view("\0", 1));
  ReplaceAll(text, kCrLf, std::string_view("\0", 1));
  return text;
}

std::string GetQueryValue(std::string_view fields, std::string_view name) {
  std::string wrapped;
  wrapped.reserve(fields.size() + 2);
  wrapped.push_back(kListSeparator);
  wrapped.append(fields);
  wrapped.push_back(kListSeparator);
  std::string key;
  key.push_back(kListSeparator);
  key.append(name);
  key.push_back('=');
  const std::size_t at = wrapped.find(key);
  if (at == std::string::npos) return "";
  const std::size_t valueStart = at + key.size();
  const std::size_t end = wrapped.find(kListSeparator, valueStart);
  return std::string(TrimBlanks(std::string_view(wrapped).substr(valueStart, end - valueStart)));
}

}  // namespace torvane
