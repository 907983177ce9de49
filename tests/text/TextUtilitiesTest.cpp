#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "text/EscapeHtml.h"
#include "text/QueryString.h"
#include "text/ReplaceAll.h"
#include "text/Template.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

using namespace std::string_literals;

std::string Replaced(std::string text, std::string_view search, std::string_view replacement) {
  ReplaceAll(text, search, replacement);
  return text;
}

TEST(ReplaceAll, Cases) {
  const struct {
    std::string text, search, replacement, expected;
  } cases[] = {
      // the replacement contains the search text: each occurrence once
      {"a&b&c", "&", "&amp", "a&ampb&ampc"},
      {"??", "?", "?&", "?&?&"},
      // otherwise repeated from the start: formed occurrences are replaced too
      {"a     b", "  ", " ", "a b"},
      {"aaab", "ab", "b", "b"},
      {"abc", "", "x", "abc"},
      {"abc", "x", "y", "abc"},
      {"abcabc", "b", "B", "aBcaBc"},  // same length: in place
      {"xyz", "xyz", "", ""},
      // a marker already in the text becomes the replacement as well
      {"a\x1F"
       "b&",
       "&", "&&", "a&&b&&"},
      // the marker itself as search text, replacement containing it
      {"a\x1F"
       "b",
       "\x1F", "<\x1F>", "a<\x1F>b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Replaced(c.text, c.search, c.replacement), c.expected) << c.text << " / " << c.search;
  }
}

TEST(DecodeQueryString, FieldsAndEscapes) {
  EXPECT_EQ(DecodeQueryString("x=1+2%2A3&nsig=4"), "x=1 2*3\0nsig=4"s);
  EXPECT_EQ(DecodeQueryString("GET /calc?x=1 HTTP/1.1"), "GET /calc?\0x=1 \0HTTP=/1.1"s);
  const struct {
    std::string raw, decoded;
  } escapes[] = {
      {"%40", "@"},           {"%20", " "},     {"%0A", "\n"},         {"%2a", "*"},
      {"%00", "%00"},         {"ab%4", "ab%4"}, {"%4G", "\x04"},       {"%GG", "%GG"},
      {"%2541", "%41"},       {"%26", "\0"s},   {"a%0D%0Ab", "a\0b"s}, {"%", "%"},
      {"%C3%A9", "\xC3\xA9"},
  };
  for (const auto& c : escapes)
    EXPECT_EQ(DecodeQueryString(c.raw), c.decoded) << c.raw;
}

// Only the protocol that ends a request line is split off; "HTTP" inside a value stays.
TEST(DecodeQueryString, SplitsOffOnlyTheProtocolOfARequestLine) {
  const struct {
    std::string raw, decoded;
  } cases[] = {
      {"5 GET /calc?name=HTTP+Admin&x=1 HTTP/1.1",
       "5 GET /calc?\0name=HTTP Admin\0x=1 \0HTTP=/1.1"s},
      {"?a=HTTP/1.1+HTTP/1.0", "?\0a=HTTP/1.1 \0HTTP=/1.0"s},
      {"?a=HTTPS://x&b=2 HTTP/2", "?\0a=HTTPS://x\0b=2 \0HTTP=/2"s},
      {"?a=1 HTTP/1.1\r\nHost: h", "?\0a=1 \0HTTP=/1.1\0Host: h"s},
      {"?a=1 HTTP/1.1x", "?\0a=1 HTTP/1.1x"s},  // no version at the end of the line
      {"?a=1 HTTP/", "?\0a=1 HTTP/"s},
      {"?a=b%20HTTP/1.1", "?\0a=b HTTP/1.1"s},  // an escaped blank is data, not a request line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeQueryString(c.raw), c.decoded) << c.raw;
  }
  EXPECT_EQ(GetQueryValue(DecodeQueryString(cases[0].raw), "name"), "HTTP Admin");
}

TEST(GetQueryValue, FirstFieldOfThatExactName) {
  const std::string fields = "a=1\0ab= 2 \0ab=3\0flag"s;
  EXPECT_EQ(GetQueryValue(fields, "ab"), "2");
  EXPECT_EQ(GetQueryValue(fields, "a"), "1");
  EXPECT_EQ(GetQueryValue(fields, "A"), "");
  EXPECT_EQ(GetQueryValue(fields, "flag"), "");  // named without "="
  EXPECT_EQ(GetQueryValue(fields, "missing"), "");
  EXPECT_EQ(GetQueryValue(DecodeQueryString("x=1+2%2A3&nsig=4"), "nsig"), "4");
}

TEST(RemoveSpaces, RemovesEveryBlankButNoOtherWhiteSpace) {
  EXPECT_EQ(RemoveSpaces("  a b  c  "), "abc");
  EXPECT_EQ(RemoveSpaces("a\tb"), "a\tb");
  EXPECT_EQ(RemoveSpaces(""), "");
}

TEST(ListItems, CommasBlanksAndTabsSeparateEmptyItemsGo) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"a,b", {"a", "b"}},
      {" a , b\tc ", {"a", "b", "c"}},
      {",,a,,", {"a"}},
      {"last", {"last"}},
      {"", {}},
      {" \t,", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ListItems(c.text), c.items) << '"' << c.text << '"';
}

TEST(EscapeForTemplate, WritesStandardEntities) {
  EXPECT_EQ(EscapeForTemplate(" a<b & c "), "a&lt;b &amp; c");
  EXPECT_EQ(EscapeForTemplate("say \"5>4\""), "say &quot;5&gt;4&quot;");
  EXPECT_EQ(EscapeForTemplate("&lt;"), "&amp;lt;");
}

// The template's escaping trims, keeps apostrophes and writes the replace marker as an escaped
// ampersand; the program's markup escaping trims nothing and writes apostrophes as entities:
// pages depend on both.
TEST(HtmlEscaped, TheTwoPageEscapingsDifferInBlanksApostrophesAndTheMarker) {
  const struct {
    const char* text;
    const char* template_field;
    const char* markup;
  } cases[] = {
      {" 5 ", "5", " 5 "},
      {"it's <b>", "it's &lt;b&gt;", "it&#39;s &lt;b&gt;"},
      {"a&b\"c", "a&amp;b&quot;c", "a&amp;b&quot;c"},
      {"&#39;", "&amp;#39;", "&amp;#39;"},
      {"", "", ""},
      {"1\x1F"
       "2",
       "1&amp;2",
       "1\x1F"
       "2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeForTemplate(c.text), c.template_field) << c.text;
    EXPECT_EQ(EscapeMarkup(c.text), c.markup) << c.text;
  }
}

TEST(FillTemplate, QuotesAndMarkers) {
  EXPECT_EQ(FillTemplate("5<6", " value='%%' size=20 "), "value=\"5&lt;6\" size=20");
  EXPECT_EQ(FillTemplate("", "value='%%'"), "value=\"%%\"");
  EXPECT_EQ(FillTemplate("a%%b", "[%%] [%%]"), "[a%%b] [a%%b]");
}

class FillTemplateFileTest : public testing::Test {
 protected:
  std::string Write(const std::string& content) {
    const std::string path = testing::TempDir() + "/template_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
};

TEST_F(FillTemplateFileTest, FieldsAreInsertedUnescaped) {
  const std::string path = Write("x=%%x%%, y=%%y%%\r\nsingle %% marker\r\n<b>%%x%%</b>");
  EXPECT_EQ(FillTemplateFile(path, "x=1<2"s), "x=1<2, y=\r\nsingle %% marker\r\n<b>1<2</b>\r\n");
}

TEST_F(FillTemplateFileTest, LineEnds) {
  EXPECT_EQ(FillTemplateFile(Write(""), ""), "\r\n");
  EXPECT_EQ(FillTemplateFile(Write("a\nb\n"), ""), "a\r\nb\r\n");
  EXPECT_EQ(FillTemplateFile(Write("a\r\n\r\nb"), ""), "a\r\n\r\nb\r\n");
}

TEST_F(FillTemplateFileTest, MissingFileGivesNothing) {
  EXPECT_EQ(FillTemplateFile(testing::TempDir() + "/no/such/file", ""), "");
}

// Neither a folder (whose reading fails) nor a FIFO (whose opening waits for a writer) in the
// template's place is a file that can be opened.
TEST_F(FillTemplateFileTest, NoRegularFileGivesNothing) {
  const std::string folder = testing::TempDir() + "/template_folder";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(FillTemplateFile(folder, "x=1"), "");
  const std::string fifo = testing::TempDir() + "/template_fifo";
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(FillTemplateFile(fifo, "x=1"), "");
  std::filesystem::remove(fifo);
}

TEST_F(FillTemplateFileTest, InsertedValuesAreNotSearchedAgain) {
  const std::string path = Write("%%a%%%%b%%");
  EXPECT_EQ(FillTemplateFile(path, "a=%%b%%\0b=2"s), "%%b%%2\r\n");
}

}  // namespace
}  // namespace torvane
