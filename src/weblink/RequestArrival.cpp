/*
 * Classifies the bytes received from the start of a request without consuming them, so it can be
 * asked again as more arrive. The end of the head is sought first, then its headers decide whether
 * a body must follow. Nothing is kept between calls.
 */
#include "weblink/RequestArrival.h"

#include <charconv>
#include <optional>

#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kEndOfHead = "\n\r\n";

// The carriage return left by splitting at line feeds goes too, but only at the end.
std::string_view TrimSpaceAndTab(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The value of the head's first header called name, without blanks at its ends.
std::optional<std::string_view> HeaderValue(std::string_view head, std::string_view name) {
  std::size_t line = head.find('\n');  // the request line is no header
  while (line != std::string_view::npos && line + 1 < head.size()) {
    const std::size_t start = line + 1;
    line = head.find('\n', start);
    const std::string_view text = head.substr(start, line == head.npos ? head.npos : line - start);
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos && EqualsIgnoringCase(text.substr(0, colon), name)) {
      return TrimSpaceAndTab(text.substr(colon + 1));
    }
  }
  return std::nullopt;
}

}  // namespace

Arrival ArrivalOf(std::string_view received, std::size_t headLimit, std::size_t bodyLimit) {
  const std::size_t end = received.find(kEndOfHead);
  if (end == std::string_view::npos) {
    // A head of exactly headLimit bytes passes below; without an end in that many, it can only be
    // longer.
    return received.size() >= headLimit ? Arrival::HeadTooLarge : Arrival::Partial;
  }
  const std::size_t headSize = end + kEndOfHead.size();
  if (headSize > headLimit) return Arrival::HeadTooLarge;
  const std::string_view head = received.substr(0, headSize);
  if (HeaderValue(head, "Transfer-Encoding")) return Arrival::Whole;
  const std::optional<std::string_view> length = HeaderValue(head, "Content-Length");
  if (!length) return Arrival::Whole;
  std::size_t bodySize = 0;
  const auto [last, error] =
      std::from_chars(length->data(), length->data() + length->size(), bodySize);
  // Parsing stops at the first non-digit, so 12a and -5 fail here; an empty value counts as fully
  // parsed and needs its own test.
  if (last != length->data() + length->size() || length->empty()) return Arrival::BadLength;
  // A number too large for the type leaves bodySize at 0, so the error must be tested too.
  if (error == std::errc::result_out_of_range || bodySize > bodyLimit) {
    return Arrival::BodyTooLarge;
  }
  if (received.size() - headSize >= bodySize) return Arrival::Whole;
  // The client waits for the interim answer before it sends the body.
  return HeaderValue(head, "Expect") ? Arrival::Whole : Arrival::Partial;
}

}  // namespace torvane
