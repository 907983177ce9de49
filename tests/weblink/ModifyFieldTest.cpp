// The MODIFY field keeps the lines of a form's text area, which the query decoding would cut at
// the first line end; the request's lines are then read from it.

#include "weblink/ModifyField.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/QueryString.h"
#include "weblink/ContributionRequest.h"

namespace torvane {
namespace {

using testing::ElementsAre;

// The raw request is passed along with its decoded form because the decoded one no longer shows
// where the field's own lines end.
std::string ModifyOf(const std::string& raw) {
  return ModifyFieldOf(raw, DecodeQueryString(raw));
}

TEST(ModifyField, KeepsTheLinesThatTheQueryDecodingSplits) {
  const std::string raw = "3 GET /calc?MODIFY=a%3D1%0D%0Ab+%3D+2%0D%0A&user=u HTTP/1.1";
  // The field holds two lines, and the ordinary lookup returns only the first, since the encoded
  // line end after a=1 ends the value once decoded.
  EXPECT_EQ(GetQueryValue(DecodeQueryString(raw), "MODIFY"), "a=1");
  EXPECT_EQ(ModifyOf(raw), "a=1\r\nb = 2\r\n");
}

TEST(ModifyField, EndsAtTheNextFieldOrTheProtocol) {
  struct Case {
    const char* raw;
    const char* modify;
  };
  // The field ends at a literal ampersand or at the protocol after it. An encoded ampersand
  // belongs to the value, HTTP inside the value does not cut it, and XMODIFY is not taken for
  // MODIFY although its name ends the same way.
  for (const Case& c : {
           Case{"1 GET /calc?user=u&MODIFY=x%3D1 HTTP/1.1", "x=1"},
           Case{"1 GET /calc?MODIFY=x%3D1&GO=Go HTTP/1.1", "x=1"},
           Case{"1 GET /calc?MODIFY=+x%3D1++&GO=Go", "x=1"},  // blanks at both ends go
           Case{"1 GET /calc?MODIFY=url%3DHTTP%3A%2F%2Fh&GO=Go HTTP/1.1", "url=HTTP://h"},
           Case{"1 GET /calc?MODIFY=v%3DHTTPS+proxy&GO=Go HTTP/1.1", "v=HTTPS proxy"},
           Case{"1 GET /calc?XMODIFY=no&MODIFY=yes HTTP/1.1", "yes"},
           Case{"1 GET /calc?MODIFY=a%26b%3D1 HTTP/1.1", "a&b=1"},
           Case{"1 GET /calc?user=u HTTP/1.1", ""},
       }) {
    EXPECT_EQ(ModifyOf(c.raw), c.modify) << c.raw;
  }
}

TEST(ModifyField, DecodesLikeTheQueryDecodingOnOneLine) {
  // The ordinary decoding serves as the reference here instead of fixed texts, so both must agree
  // on incomplete escapes such as 100% and %4G, on a zero byte and on an escaped percent sign.
  for (const char* value : {"1+2%2A3", "%40%20%0a%2a", "%00", "100%", "%4G", "%2541", "a%2Bb"}) {
    const std::string raw = std::string("1 GET /calc?MODIFY=") + value + "&z=1";
    EXPECT_EQ(ModifyOf(raw), GetQueryValue(DecodeQueryString(raw), "MODIFY")) << value;
  }
}

TEST(ContributionLines, BlankLinesAreSkippedAndNamesLoseTheirBlanks) {
  // Blanks are removed throughout a name, so "  N a C l " becomes NaCl, but the value keeps its
  // leading blank, as in " 5". A line without an equals sign is kept as text and does not assign.
  const auto lines = LinesOf("a = 5\r\n\r\n  N a C l =58\r\nnote\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].name, "a");
  EXPECT_EQ(lines[0].value, " 5");
  EXPECT_EQ(lines[1].name, "NaCl");
  EXPECT_EQ(lines[1].value, "58");
  EXPECT_FALSE(lines[2].assigns);
  EXPECT_EQ(lines[2].text, "note");
}

TEST(ContributionRequestFields, PasswordPrefixAndTypeAreSplitAndNormalised) {
  struct Case {
    const char* query;
    const char* oldPassword;
    const char* newPassword;
    const char* claim;
    const char* newPrefix;
    const char* type;
  };
  for (const Case& c : {
           // An equals sign splits old from new: p=q gives p and q. Without one, or with nothing
           // after it, the new password is the old one. In a prefix, none beside the equals sign
           // stands for an empty prefix, while NONE alone is kept as a prefix. The type gets a
           // capital first letter and small letters after it, so gASES becomes Gases.
           Case{"pass=p&pre=X&type=gASES", "p", "p", "X", "X", "Gases"},
           Case{"pass=p%3Dq&pre=none%3DY&type=g", "p", "q", "", "Y", "G"},
           Case{"pass=p%3D&pre=X%3Dnone", "p", "p", "X", "", ""},
           Case{"pass=%3Dq&pre=NONE", "", "q", "NONE", "NONE", ""},
       }) {
    const std::string raw = std::string("1 GET /calc?") + c.query + " HTTP/1.1";
    const ContributionRequest r = ContributionRequest::Read(raw, DecodeQueryString(raw));
    EXPECT_EQ(r.oldPassword, c.oldPassword) << c.query;
    EXPECT_EQ(r.newPassword, c.newPassword) << c.query;
    EXPECT_EQ(r.claimedPrefix, c.claim) << c.query;
    EXPECT_EQ(r.newPrefix, c.newPrefix) << c.query;
    EXPECT_EQ(r.type, c.type) << c.query;
  }
}

}  // namespace
}  // namespace torvane
