/*
 * Checks ArrivalOf, which judges the bytes received so far under a head limit and a body limit.
 * The answer is that more must come, that the request is whole, or that it is to be refused for a
 * head or body that is too large or a length that cannot be read. Each row of the table becomes
 * one test, run by the single parameterised body.
 */
#include "weblink/RequestArrival.h"

#include <gtest/gtest.h>

#include <string>

namespace torvane {
namespace {

// Small limits keep the rows short. The request line and its end take 16 bytes, "X: " takes 3 and
// the closing line ends 4, so 41 letters make exactly 64, which still passes, and 42 make 65.
// Without an end, 64 bytes are already too many, since no end could fit any more.
constexpr std::size_t kHeadLimit = 64;
// The announced length is compared with this before any of the body is there, so a length of 11 is
// refused straight after the head.
constexpr std::size_t kBodyLimit = 10;

struct ArrivalCase {
  const char* name;
  std::string received;
  Arrival expected;
};

class RequestArrivalTest : public testing::TestWithParam<ArrivalCase> {};

TEST_P(RequestArrivalTest, JudgesWhatHasArrived) {
  EXPECT_EQ(ArrivalOf(GetParam().received, kHeadLimit, kBodyLimit), GetParam().expected);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores. A length of twenty digits does not fit 64 bits, yet it must count as too large
// and not as unreadable. Of two lengths the first decides: 4 against one byte received is still
// partial. Bytes after the first complete request do not matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestArrivalTest,
    testing::Values(
        ArrivalCase{"Nothing", "", Arrival::Partial},
        ArrivalCase{"HalfALine", "GET /calc?CA", Arrival::Partial},
        ArrivalCase{"HeadWithoutEnd", "GET / HTTP/1.1\r\nHost: x\r\n", Arrival::Partial},
        ArrivalCase{"WholeHead", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", Arrival::Whole},
        ArrivalCase{"RequestLineEndedByLineFeed", "GET / HTTP/1.1\n\r\n", Arrival::Whole},
        // The HTTP library skips lines ended by a line feed alone: their head never ends.
        ArrivalCase{"LineFeedsOnly", "GET / HTTP/1.1\nHost: x\n\n", Arrival::Partial},
        ArrivalCase{"PipelinedRequests", "GET /a HTTP/1.1\r\n\r\nGET /b HT", Arrival::Whole},
        ArrivalCase{"BodyComing", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nab",
                    Arrival::Partial},
        ArrivalCase{"BodyThere", "POST / HTTP/1.1\r\ncontent-length:5\r\n\r\nabcde",
                    Arrival::Whole},
        ArrivalCase{"LengthWithBlanks", "POST / HTTP/1.1\r\nContent-Length:\t 3 \r\n\r\nabc",
                    Arrival::Whole},
        ArrivalCase{"FirstLengthCounts",
                    "POST / HTTP/1.1\r\nContent-Length: 4\r\nContent-Length: 1\r\n\r\na",
                    Arrival::Partial},
        ArrivalCase{"BodyBeyondTheLimit", "POST / HTTP/1.1\r\nContent-Length: 11\r\n\r\n",
                    Arrival::BodyTooLarge},
        ArrivalCase{"BodyOfTwentyDigits",
                    "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
                    Arrival::BodyTooLarge},
        ArrivalCase{"UnreadableLength", "POST / HTTP/1.1\r\nContent-Length: 5x\r\n\r\n",
                    Arrival::BadLength},
        ArrivalCase{"NegativeLength", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
                    Arrival::BadLength},
        ArrivalCase{"EmptyLength", "POST / HTTP/1.1\r\nContent-Length:\r\n\r\n",
                    Arrival::BadLength},
        // For the library to read with its own timeouts.
        ArrivalCase{"BodyAfterContinue",
                    "POST / HTTP/1.1\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n",
                    Arrival::Whole},
        ArrivalCase{"Chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
                    Arrival::Whole},
        ArrivalCase{"LengthInTheRequestLine", "POST /Content-Length:9 HTTP/1.1\r\n\r\n",
                    Arrival::Whole},
        ArrivalCase{"HeadAtTheLimit", "GET / HTTP/1.1\r\nX: " + std::string(41, 'a') + "\r\n\r\n",
                    Arrival::Whole},
        ArrivalCase{"HeadBeyondTheLimit",
                    "GET / HTTP/1.1\r\nX: " + std::string(42, 'a') + "\r\n\r\n",
                    Arrival::HeadTooLarge},
        ArrivalCase{"NoEndWithinTheLimit", std::string(64, 'a'), Arrival::HeadTooLarge}),
    [](const testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace torvane
