/*
 * Decides, from the bytes received so far, whether an HTTP request is complete, still arriving or
 * to be refused. Judge drives a small state machine: the head is searched for and parsed, its
 * framing headers choose between a counted body, a chunked one and none, and the body stage then
 * waits for the last byte. Offsets and sizes are kept between calls instead of views, so the
 * caller may move its buffer but must pass the same request from its first byte each time. A final
 * answer is stored and repeated until a restart.
 */
#include "weblink/RequestArrival.h"

#include <charconv>

#include "text/TextBasics.h"

namespace torvane {
namespace {

// The line feed that ends the last header, then the empty line. Starting at the line feed also
// finds the end when that last header lacks its carriage return.
constexpr std::string_view kEndOfHead = "\n\r\n";
constexpr std::size_t kLongestSizeLine = 1024;  // a chunk's size and its extensions
constexpr std::size_t kChunkOverhead = 4096;    // size lines and line ends beyond the data

// The characters of a method or a header's name (a token).
bool IsTokenCharacter(char c) {
  // Explicit ranges, because the library's character tests depend on the locale.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsTokenCharacter(c)) return false;
  }
  return true;
}

// A request target as sent: visible characters only, in origin form ("/..."), or "*".
bool IsTarget(std::string_view target) {
  for (char c : target) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below; as
    // unsigned they pass.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return target == "*" || (!target.empty() && target.front() == '/');
}

// The line that begins at `at`, without its line end; `at` moves to the next line.
std::string_view NextLine(std::string_view text, std::size_t& at) {
  // Without a line feed the rest of the text is the line, which PathAndAccept needs for a head cut
  // short. Just one carriage return is removed, so a second one stays visible to the checks.
  const std::size_t end = text.find('\n', at);
  std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
  at = end == std::string_view::npos ? text.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// True when the comma-separated list holds the token (any letter case).
bool ListHolds(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (EqualsIgnoringCase(TrimBlanksAndTabs(list.substr(0, comma)), token)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

Arrival RequestArrival::Settle(Arrival arrival) {
  // Partial changes nothing, so a caller can pass on any result through here.
  if (arrival != Arrival::Partial) {
    stage_ = Stage::Done;
    settled_ = arrival;
  }
  return arrival;
}

Arrival RequestArrival::Judge(std::string_view received) {
  if (stage_ == Stage::Head) {
    const Arrival head = JudgeHead(received);
    // When the head is done and a body is due, control goes on to the body in the same call.
    // Returning Partial here would leave a request that arrived in one piece waiting for bytes
    // that may never come.
    if (stage_ == Stage::Head || stage_ == Stage::Done) return head;
  }
  if (stage_ == Stage::LengthBody) {
    // Bytes beyond this sum are not counted in the size: they belong to the next request.
    if (received.size() < headSize_ + bodySize_) return Arrival::Partial;
    size_ = headSize_ + bodySize_;
    return Settle(Arrival::Whole);
  }
  if (stage_ == Stage::Chunks) return JudgeChunks(received);
  return settled_;
}

Arrival RequestArrival::JudgeHead(std::string_view received) {
  // The search steps back two bytes because the three-byte end may be split: if the last call
  // ended in "\n\r", the "\n" now arriving completes it.
  const std::size_t end = received.find(kEndOfHead, scanned_ >= 2 ? scanned_ - 2 : 0);
  if (end == std::string_view::npos) {
    scanned_ = received.size();
    // At exactly the limit without an end, the head can only become longer than allowed, so this
    // agrees with the check below however the bytes were cut.
    return received.size() >= limits_.head ? Settle(Arrival::HeadTooLarge) : Arrival::Partial;
  }
  headSize_ = end + kEndOfHead.size();
  if (headSize_ > limits_.head) return Settle(Arrival::HeadTooLarge);
  if (const Arrival parsed = ParseHead(received.substr(0, headSize_)); parsed != Arrival::Partial) {
    return Settle(parsed);
  }
  return ParseFraming();
}

// Partial: the head is sound.
Arrival RequestArrival::ParseHead(std::string_view head) {
  std::size_t at = 0;
  const std::string_view line = NextLine(head, at);
  const std::size_t first = line.find(' ');
  const std::size_t second = first == line.npos ? line.npos : line.find(' ', first + 1);
  // Exactly two spaces are accepted, so a doubled space or a missing version is malformed.
  if (second == line.npos || line.find(' ', second + 1) != line.npos) return Arrival::Malformed;
  const std::string_view method = line.substr(0, first);
  const std::string_view target = line.substr(first + 1, second - first - 1);
  const std::string_view version = line.substr(second + 1);
  if (!IsToken(method)) return Arrival::Malformed;
  // Length is judged before content, so an overlong target is answered as too long even if it also
  // holds bad characters.
  if (target.size() > limits_.target) return Arrival::TargetTooLong;
  if (!IsTarget(target) || (version != "HTTP/1.1" && version != "HTTP/1.0")) {
    return Arrival::Malformed;
  }
  head_.method = method;
  head_.target = target;
  head_.http10 = version == "HTTP/1.0";
  while (at < head.size()) {
    const std::string_view header = NextLine(head, at);
    if (header.empty()) break;
    const std::size_t colon = header.find(':');
    // A blank before the colon or at the start of a line (a folded line) reads two ways.
    if (colon == header.npos || !IsToken(header.substr(0, colon))) return Arrival::Malformed;
    const std::string_view value = TrimBlanksAndTabs(header.substr(colon + 1));
    // The length 2 is given because the literal begins with a NUL, which would otherwise end it at
    // once and leave nothing to look for.
    if (value.find_first_of(std::string_view("\0\r", 2)) != value.npos) return Arrival::Malformed;
    head_.headers.emplace_back(header.substr(0, colon), value);
  }
  return Arrival::Partial;
}

Arrival RequestArrival::ParseFraming() {
  int lengths = 0, encodings = 0, hosts = 0;
  std::string_view length, encoding;
  for (const auto& [name, value] : head_.headers) {
    if (EqualsIgnoringCase(name, "Content-Length")) {
      ++lengths;
      length = value;
    } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
      ++encodings;
      encoding = value;
    } else if (EqualsIgnoringCase(name, "Host")) {
      ++hosts;
    } else if (EqualsIgnoringCase(name, "Connection")) {
      if (ListHolds(value, "close")) head_.keepAlive = false;
    } else if (EqualsIgnoringCase(name, "Expect")) {
      head_.expectsContinue = EqualsIgnoringCase(value, "100-continue");
    }
  }
  // HTTP/1.0 has the opposite default: the connection closes unless the client asks to keep it.
  // This replaces whatever the loop set.
  if (head_.http10) head_.keepAlive = ListHolds(head_.Header("Connection"), "keep-alive");
  // Two ways to frame one body: which one a proxy in front used cannot be known.
  if (lengths > 1 || encodings > 1 || (lengths > 0 && encodings > 0))
    return Settle(Arrival::Malformed);
  const bool chunked = encodings > 0;
  if (chunked && (head_.http10 || !EqualsIgnoringCase(encoding, "chunked"))) {
    return Settle(Arrival::Malformed);
  }
  if (lengths > 0) {
    const auto [last, error] =
        std::from_chars(length.data(), length.data() + length.size(), bodySize_);
    // The whole value must be digits, so "+5" and "5, 5" are malformed. A number too large for the
    // type still has its digits consumed and passes this test; the next one reports it as too
    // large, by the error code, since bodySize_ is then left unchanged.
    if (length.empty() || last != length.data() + length.size()) return Settle(Arrival::Malformed);
    if (error == std::errc::result_out_of_range || bodySize_ > limits_.body) {
      return Settle(Arrival::BodyTooLarge);
    }
  }
  // A body on GET or HEAD is read by no one: sent on, it would be taken for the next request.
  const bool bodiless = head_.method == "GET" || head_.method == "HEAD";
  if (bodiless && (chunked || bodySize_ > 0)) return Settle(Arrival::Malformed);
  // HTTP/1.1 requires exactly one Host header; HTTP/1.0 may leave it out.
  if (hosts > 1 || (hosts == 0 && !head_.http10)) return Settle(Arrival::Malformed);
  if (chunked) {
    stage_ = Stage::Chunks;
    chunkAt_ = headSize_;
    return Arrival::Partial;
  }
  // A Content-Length of 0 is treated like none: the request ends with its head.
  if (bodySize_ > 0) {
    stage_ = Stage::LengthBody;
    return Arrival::Partial;
  }
  size_ = headSize_;
  return Settle(Arrival::Whole);
}

Arrival RequestArrival::JudgeChunks(std::string_view received) {
  while (true) {
    // Bounds the raw bytes, not the decoded ones: a one-byte chunk such as "1\r\nx\r\n" takes six
    // bytes to carry one. With the default limits the bound is 2 * 65536 + 4096 = 135168.
    if (chunkAt_ - headSize_ > 2 * limits_.body + kChunkOverhead) {
      return Settle(Arrival::BodyTooLarge);
    }
    const std::size_t longest = inTrailers_ ? limits_.head : kLongestSizeLine;
    const std::size_t end = received.find('\n', chunkAt_);
    // The same bound whether the line end has come yet or not, so that the judgement does not
    // depend on where the bytes were cut.
    if (end == std::string_view::npos) {
      return received.size() - chunkAt_ > longest ? Settle(Arrival::Malformed) : Arrival::Partial;
    }
    if (end - chunkAt_ > longest) return Settle(Arrival::Malformed);
    std::size_t at = chunkAt_;
    // Only the local position moves here. chunkAt_ stays on the size line until the chunk is
    // complete, so after a Partial the next call resumes at that line.
    const std::string_view line = NextLine(received, at);
    if (inTrailers_) {
      chunkAt_ = at;
      if (!line.empty()) continue;  // a trailer: read past, never used
      size_ = chunkAt_;
      return Settle(Arrival::Whole);
    }
    // Extensions after the semicolon are ignored: "1a;x=1" is a chunk of 26 bytes.
    const std::string_view digits = line.substr(0, line.find(';'));
    std::size_t size = 0;
    const auto [last, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
    if (digits.empty() || last != digits.data() + digits.size()) return Settle(Arrival::Malformed);
    // Comparing with what is left avoids a sum that could overflow. The subtraction cannot wrap,
    // since each earlier chunk was let in only if it fitted.
    if (error == std::errc::result_out_of_range || size > limits_.body - decoded_) {
      return Settle(Arrival::BodyTooLarge);
    }
    // The zero chunk has no data; the request ends at the next empty line, so "0\r\n\r\n" is the
    // shortest ending.
    if (size == 0) {
      inTrailers_ = true;
      chunkAt_ = at;
      continue;
    }
    // The two extra bytes are the line end after the data. The sum cannot overflow, as size was
    // held to the body's limit above.
    if (received.size() < at + size + 2) return Arrival::Partial;
    if (received.substr(at + size, 2) != "\r\n") return Settle(Arrival::Malformed);
    chunks_.emplace_back(at, size);
    decoded_ += size;
    chunkAt_ = at + size + 2;
  }
}

bool RequestArrival::AwaitsContinue(std::string_view received) const {
  // Once a byte of the body is there the client is no longer waiting. A request without a body is
  // already Done, so its Expect header has no effect.
  return head_.expectsContinue && (stage_ == Stage::LengthBody || stage_ == Stage::Chunks) &&
         received.size() == headSize_;
}

std::string RequestArrival::Body(std::string_view received) const {
  // bodySize_ is above 0 only for a counted body, since ParseFraming refuses both framings
  // together. Otherwise the chunks are joined in order, and no chunks give an empty body.
  if (bodySize_ > 0) return std::string(received.substr(headSize_, bodySize_));
  std::string body;
  body.reserve(decoded_);
  for (const auto& [at, size] : chunks_)
    body.append(received.substr(at, size));
  return body;
}

// Reads the bytes afresh and uses no parsed state, since a refusal may come before the head was
// parsed. "GET /a?x=1 HTTP/1.1" gives "/a"; a line without a space gives an empty path. The first
// Accept header found is the one used.
std::pair<std::string, std::string> RequestArrival::PathAndAccept(std::string_view received) {
  std::size_t at = 0;
  const std::string_view line = NextLine(received, at);
  const std::size_t first = line.find(' ');
  std::string_view target = first == line.npos ? "" : line.substr(first + 1);
  target = target.substr(0, target.find_first_of(" ?"));
  std::string accept;
  while (at < received.size()) {
    const std::string_view header = NextLine(received, at);
    if (header.empty()) break;
    const std::size_t colon = header.find(':');
    if (colon != header.npos && EqualsIgnoringCase(header.substr(0, colon), "Accept")) {
      accept = TrimBlanksAndTabs(header.substr(colon + 1));
      break;
    }
  }
  return {std::string(target), accept};
}

}  // namespace torvane
