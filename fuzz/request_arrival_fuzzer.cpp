// RequestArrival on any bytes of a connection, as they arrive in any pieces: the judgement does
// not depend on how the bytes were cut (the same answer, head, size and body as for all of them
// at once); once it is other than Partial it stays; a whole request is no longer than what came,
// its body within the limit; and the pipelined requests after it are judged alike. The request
// the routes would see is made from every whole one without fault.
//
// Input: the bytes, then (read from the end) whether the limits are tiny, and up to 8 cut points.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "weblink/IncomingRequest.h"
#include "weblink/RequestArrival.h"

namespace {

using torvane::Arrival;
using torvane::RequestArrival;
using torvane::RequestHead;
using torvane::RequestLimits;
using torvane::fuzzing::Require;

bool SameHead(const RequestHead& a, const RequestHead& b) {
  return a.method == b.method && a.target == b.target && a.http10 == b.http10 &&
         a.headers == b.headers && a.keepAlive == b.keepAlive &&
         a.expectsContinue == b.expectsContinue;
}

// Judges bytes growing piece by piece (at the cut points, then the rest), as the gate does.
Arrival JudgeInPieces(RequestArrival& arrival, std::string_view bytes,
                      const std::vector<std::size_t>& cuts) {
  Arrival last = Arrival::Partial;
  for (std::size_t cut : cuts) {
    const Arrival now = arrival.Judge(bytes.substr(0, std::min(cut, bytes.size())));
    Require(last == Arrival::Partial || now == last, "a judgement other than Partial stays");
    last = now;
  }
  const Arrival now = arrival.Judge(bytes);
  Require(last == Arrival::Partial || now == last, "a judgement other than Partial stays");
  return now;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  RequestLimits limits;
  if (input.ConsumeBool()) limits = {64, 32, 16};
  std::vector<std::size_t> cuts(input.ConsumeIntegralInRange(0, 8));
  std::size_t at = 0;
  for (std::size_t& cut : cuts) {
    at += input.ConsumeIntegralInRange<std::size_t>(0, 255);
    cut = at;
  }
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  std::string_view rest = bytes;
  for (int request = 0; request < 8 && !rest.empty(); ++request) {
    RequestArrival whole(limits);
    const Arrival atOnce = whole.Judge(rest);
    RequestArrival pieces(limits);
    const Arrival inPieces =
        JudgeInPieces(pieces, rest, request == 0 ? cuts : std::vector<std::size_t>{});
    Require(inPieces == atOnce, "the judgement does not depend on how the bytes were cut");
    (void)RequestArrival::PathAndAccept(rest);
    if (atOnce != Arrival::Whole) {
      (void)whole.AwaitsContinue(rest);
      break;
    }
    Require(whole.Size() > 0 && whole.Size() <= rest.size(), "a whole request is what came");
    Require(pieces.Size() == whole.Size(), "the same size however cut");
    Require(SameHead(pieces.Head(), whole.Head()), "the same head however cut");
    const std::string body = whole.Body(rest);
    Require(body == pieces.Body(rest), "the same body however cut");
    Require(body.size() <= limits.body, "a body within its limit");
    const torvane::HttpRequest made = torvane::RequestOf(whole.Head(), body, "127.0.0.1");
    Require(!made.method.empty(), "a whole request has a method");
    rest.remove_prefix(whole.Size());
  }
  return 0;
}
