/*
 * Feeds raw HTTP request bytes to RequestArrival and checks its judgement, the decoded body and
 * what the head tells. One table of cases runs through two tests, with all bytes at once and byte
 * by byte, so the outcome may not depend on how the bytes are cut. Judge is called again with the
 * earlier bytes plus the new ones and keeps its progress in between, which is why each request
 * here gets a new object. Body, Size, Head and AwaitsContinue are asked after Judge, while
 * PathAndAccept is static and works on text that was never judged.
 */
#include "weblink/RequestArrival.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace torvane {
namespace {

// The largest head, body and request target, in bytes. They are small so that the cases can reach
// each limit with short texts, and the lengths in the cases are worked out from them.
constexpr RequestLimits kLimits{128, 10, 32};

struct ArrivalCase {
  // Also the last part of the test's name, so it must be unique and made of letters and digits, as
  // googletest requires.
  const char* name;
  std::string received;
  Arrival expected;
  // Compared only when a whole request is expected; the default suits requests without a body.
  std::string body = "";  // of a whole request
};

// A request line and headers, each ended by CR LF, and the empty line.
std::string Head(const std::string& lines) {
  return lines + "\r\n";
}

// Googletest finds this by the type's namespace, so it must stay beside ArrivalCase; without it a
// failure would print the bytes of the struct.
void PrintTo(const ArrivalCase& c, std::ostream* out) {
  *out << c.name;
}

class RequestArrivalTest : public testing::TestWithParam<ArrivalCase> {};

TEST_P(RequestArrivalTest, JudgesWhatHasArrived) {
  const ArrivalCase& c = GetParam();
  RequestArrival arrival(kLimits);
  EXPECT_EQ(arrival.Judge(c.received), c.expected);
  if (c.expected == Arrival::Whole) {
    EXPECT_EQ(arrival.Body(c.received), c.body);
    // The size may be smaller than what was received, because bytes of a following request can
    // come along, as in PipelinedRequests.
    EXPECT_LE(arrival.Size(), c.received.size());
  }
}

// The same bytes a byte at a time: each judgement goes on from the last, and ends the same.
TEST_P(RequestArrivalTest, JudgesTheSameByteByByte) {
  const ArrivalCase& c = GetParam();
  RequestArrival arrival(kLimits);
  Arrival last = Arrival::Partial;
  // The loop stops at the first judgement that is not Partial, so a request that is refused or
  // whole before its last byte is not judged again. For the empty case it never runs, and Partial
  // stays as the expected answer.
  for (std::size_t size = 1; size <= c.received.size() && last == Arrival::Partial; ++size)
    last = arrival.Judge(std::string_view(c.received).substr(0, size));
  EXPECT_EQ(last, c.expected);
  if (c.expected == Arrival::Whole) {
    EXPECT_EQ(arrival.Body(c.received), c.body);
  }
}

// Ends without the empty line so that cases can add headers. It must be defined before kChunked,
// which is built from it when the program starts.
const std::string kPost = "POST / HTTP/1.1\r\nHost: x\r\n";
const std::string kChunked = kPost + "Transfer-Encoding: chunked\r\n\r\n";

// The head at the limit counts 16 bytes for the request line, 6 + 102 + 2 for the Host line and 2
// for the empty line, 128 in all; one more letter is too many. Bodies are refused on their
// announced size: chunks of 6 and 5 make 11 against a limit of 10 before the second chunk's data
// has come. Twenty digits exceed 64 bits and still count as too large, not as unreadable. The text
// with a NUL needs its length of 10 given, since it would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestArrivalTest,
    testing::Values(
        ArrivalCase{"Nothing", "", Arrival::Partial},
        ArrivalCase{"HalfALine", "GET /calc?CA", Arrival::Partial},
        ArrivalCase{"HeadWithoutEnd", "GET / HTTP/1.1\r\nHost: x\r\n", Arrival::Partial},
        ArrivalCase{"WholeHead", Head("GET / HTTP/1.1\r\nHost: x\r\n"), Arrival::Whole},
        ArrivalCase{"LinesEndedByLineFeeds", "GET / HTTP/1.1\nHost: x\n\r\n", Arrival::Whole},
        // Only an empty line with CR LF ends a head.
        ArrivalCase{"LineFeedsOnly", "GET / HTTP/1.1\nHost: x\n\n", Arrival::Partial},
        ArrivalCase{"PipelinedRequests", Head("GET /a HTTP/1.1\r\nHost: x\r\n") + "GET /b HT",
                    Arrival::Whole},
        ArrivalCase{"HttpOneZeroWithoutHost", Head("GET / HTTP/1.0\r\n"), Arrival::Whole},
        ArrivalCase{"BodyComing", kPost + "Content-Length: 5\r\n\r\nab", Arrival::Partial},
        ArrivalCase{"BodyThere", kPost + "content-length:5\r\n\r\nabcde", Arrival::Whole, "abcde"},
        ArrivalCase{"LengthWithBlanks", kPost + "Content-Length:\t 3 \r\n\r\nabcNEXT",
                    Arrival::Whole, "abc"},
        ArrivalCase{"ZeroLengthOnGet", Head("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n"),
                    Arrival::Whole},
        ArrivalCase{"BodyBeyondTheLimit", kPost + "Content-Length: 11\r\n\r\n",
                    Arrival::BodyTooLarge},
        ArrivalCase{"BodyOfTwentyDigits", kPost + "Content-Length: 99999999999999999999\r\n\r\n",
                    Arrival::BodyTooLarge},
        ArrivalCase{"UnreadableLength", kPost + "Content-Length: 5x\r\n\r\n", Arrival::Malformed},
        ArrivalCase{"NegativeLength", kPost + "Content-Length: -1\r\n\r\n", Arrival::Malformed},
        ArrivalCase{"EmptyLength", kPost + "Content-Length:\r\n\r\n", Arrival::Malformed},
        ArrivalCase{"AListOfLengths", kPost + "Content-Length: 1, 1\r\n\r\na", Arrival::Malformed},
        // Framing that a proxy in front may read otherwise: refused, never guessed.
        ArrivalCase{"TwoLengths", kPost + "Content-Length: 4\r\nContent-Length: 1\r\n\r\na",
                    Arrival::Malformed},
        ArrivalCase{"LengthBesideChunked",
                    kPost + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n",
                    Arrival::Malformed},
        ArrivalCase{"BlankBeforeTheColon", kPost + "Content-Length : 3\r\n\r\nabc",
                    Arrival::Malformed},
        ArrivalCase{"FoldedLine", kPost + "X: a\r\n b\r\n\r\n", Arrival::Malformed},
        ArrivalCase{"NulInAValue", kPost + std::string("X: a\0b\r\n\r\n", 10), Arrival::Malformed},
        ArrivalCase{"OtherCoding", kPost + "Transfer-Encoding: gzip\r\n\r\n", Arrival::Malformed},
        ArrivalCase{"BodyOnGet", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
                    Arrival::Malformed},
        ArrivalCase{"ChunkedHead",
                    "HEAD / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
                    Arrival::Malformed},
        ArrivalCase{"NoHost", Head("GET / HTTP/1.1\r\n"), Arrival::Malformed},
        ArrivalCase{"TwoHosts", Head("GET / HTTP/1.1\r\nHost: x\r\nHost: y\r\n"),
                    Arrival::Malformed},
        ArrivalCase{"OtherVersion", Head("GET / HTTP/2.0\r\nHost: x\r\n"), Arrival::Malformed},
        ArrivalCase{"AbsoluteTarget", Head("GET http://x/ HTTP/1.1\r\nHost: x\r\n"),
                    Arrival::Malformed},
        ArrivalCase{"TwoBlanksInTheRequestLine", Head("GET  / HTTP/1.1\r\nHost: x\r\n"),
                    Arrival::Malformed},
        ArrivalCase{"MethodOfNoToken", Head("G(T / HTTP/1.1\r\nHost: x\r\n"), Arrival::Malformed},
        ArrivalCase{"TargetBeyondTheLimit",
                    Head("GET /" + std::string(32, 'a') + " HTTP/1.1\r\nHost: x\r\n"),
                    Arrival::TargetTooLong},
        // Chunked bodies are read by the gate, decoded.
        ArrivalCase{"ChunksComing", kChunked + "3\r\nab", Arrival::Partial},
        ArrivalCase{"Chunks", kChunked + "3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\n\r\nNEXT",
                    Arrival::Whole, "abcde"},
        ArrivalCase{"ChunksWithTrailers", kChunked + "A\r\n0123456789\r\n0\r\nX: 1\r\n\r\n",
                    Arrival::Whole, "0123456789"},
        ArrivalCase{"ChunksBeyondTheLimit", kChunked + "6\r\nabcdef\r\n5\r\n",
                    Arrival::BodyTooLarge},
        // A line too long is refused whether its end has come with it or not.
        ArrivalCase{"TrailerBeyondTheHeadLimit",
                    kChunked + "0\r\nX: " + std::string(130, 'a') + "\r\n\r\n", Arrival::Malformed},
        ArrivalCase{"SizeLineOfEndlessExtensions",
                    kChunked + "1;" + std::string(1100, 'e') + "\r\na\r\n0\r\n\r\n",
                    Arrival::Malformed},
        ArrivalCase{"ChunkOfNoSize", kChunked + "x\r\n", Arrival::Malformed},
        ArrivalCase{"ChunkWithoutItsLineEnd", kChunked + "2\r\nabc\r\n", Arrival::Malformed},
        ArrivalCase{"HeadAtTheLimit",
                    Head("GET / HTTP/1.1\r\nHost: " + std::string(102, 'a') + "\r\n"),
                    Arrival::Whole},
        ArrivalCase{"HeadBeyondTheLimit",
                    Head("GET / HTTP/1.1\r\nHost: " + std::string(103, 'a') + "\r\n"),
                    Arrival::HeadTooLarge},
        ArrivalCase{"NoEndWithinTheLimit", std::string(128, 'a'), Arrival::HeadTooLarge}),
    [](const testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

TEST(RequestArrival, AClientThatWaitsForContinueIsAskedOnlyBeforeItsBody) {
  const std::string head = kPost + "Content-Length: 5\r\nExpect: 100-continue\r\n\r\n";
  RequestArrival arrival(kLimits);
  EXPECT_EQ(arrival.Judge(head), Arrival::Partial);
  // The head is complete and five bytes are outstanding, so the client may be holding them back.
  // Once the first two have come it is plainly sending, and asking is pointless.
  EXPECT_TRUE(arrival.AwaitsContinue(head));
  EXPECT_EQ(arrival.Judge(head + "ab"), Arrival::Partial);
  EXPECT_FALSE(arrival.AwaitsContinue(head + "ab"));
  EXPECT_EQ(arrival.Judge(head + "abcde"), Arrival::Whole);

  // A request without a body is whole with its head, so there is nothing to ask for even though it
  // carries the Expect header.
  RequestArrival bodiless(kLimits);
  const std::string get = Head("GET / HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n");
  EXPECT_EQ(bodiless.Judge(get), Arrival::Whole);
  EXPECT_FALSE(bodiless.AwaitsContinue(get));
}

TEST(RequestArrival, KeepAliveFollowsTheVersionAndTheConnectionHeader) {
  // The default is to stay open for 1.1 and to close for 1.0, and the header overrides it either
  // way. The value is compared without regard to case, and close counts anywhere in a list.
  const struct {
    const char* head;
    bool keepAlive;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nHost: x\r\nConnection: Close\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nHost: x\r\nConnection: upgrade, close\r\n\r\n", false},
      {"GET / HTTP/1.0\r\n\r\n", false},
      {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true},
  };
  for (const auto& c : cases) {
    RequestArrival arrival(kLimits);
    // The head is filled in by the judgement, so a failure here must end the test before Head is
    // read.
    ASSERT_EQ(arrival.Judge(c.head), Arrival::Whole) << c.head;
    EXPECT_EQ(arrival.Head().keepAlive, c.keepAlive) << c.head;
  }
}

TEST(RequestArrival, ARefusedHeadStillTellsItsPathAndAccept) {
  // This head is longer than the 128 bytes of kLimits and has no end, yet the path comes back
  // without its query and the header is found in lower case.
  EXPECT_EQ(RequestArrival::PathAndAccept("GET /calc?CALC=1 HTTP/1.1\r\nHost: x\r\n"
                                          "accept: text/html,*/*\r\nX: " +
                                          std::string(100, 'a')),
            std::make_pair(std::string("/calc"), std::string("text/html,*/*")));
  // The request line breaks off after the target; what is there is taken as the path, and Accept
  // is empty.
  EXPECT_EQ(RequestArrival::PathAndAccept("GET /link/item/1"),
            std::make_pair(std::string("/link/item/1"), std::string()));
  EXPECT_EQ(RequestArrival::PathAndAccept(""), std::make_pair(std::string(), std::string()));
}

}  // namespace
}  // namespace torvane
