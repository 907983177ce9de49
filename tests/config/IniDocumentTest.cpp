/*
 * Checks an INI document held in memory: parsing text, looking up values, setting and deleting
 * keys, applying batches of edits and giving the text back. Most tests are tables of cases, each
 * with a text, an operation and the exact bytes expected afterwards, so a change to a line that
 * was not asked for shows up as a failure. Lookups after a change check that the document's
 * indexes follow its text. Batches are compared with the same edits made one at a time, which
 * makes the single calls the reference for Apply.
 */
#include "config/IniDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {
namespace {

// Names each case of a table after its name field.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  // googletest accepts only letters, digits and underscores here, and the names must be unique
  // within a suite.
  return info.param.name;
}

using namespace std::string_literals;

// ---- Reading -------------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  // A std::string instead of a C string, so that a text can contain NUL bytes; such cases use the
  // s suffix, since a plain literal would end at the first NUL.
  std::string content;
  std::string_view section;
  std::string_view key;
  // nullopt means that the key is not found, which differs from an empty value: "k=  " is present
  // and reads as "".
  std::optional<std::string_view> expected;
};
// googletest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class IniDocumentRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniDocumentRead, FindsValue) {
  const ReadCase& c = GetParam();
  const IniDocument document = IniDocument::Parse(c.content);
  EXPECT_EQ(document.Value(c.section, c.key), c.expected);
}

// Blanks around names and values are trimmed but inner ones stay, so "\t two  words \t" reads as
// "two  words". Only a CR directly before the LF belongs to the line end: "k=v\r\r\n" keeps one CR
// in the value. Of several sections with one name only the first is read, so a key that stands
// only in a later [S] is not found. A line containing a NUL is no key line, but the lines after it
// still count.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniDocumentRead,
    testing::Values(
        ReadCase{"NamesIgnoreCase", "[Elements]\nCopper=63.546\n", "eLEMENTS", "COPPER", "63.546"},
        ReadCase{"TrimsBlanksAndTabs", "[s]\n \t key \t= \t two  words \t\n", "s", "key",
                 "two  words"},
        ReadCase{"SectionNameTrimmed", "  [ \tLong Name\t ]  \nk=1\n", "long name", "k", "1"},
        ReadCase{"SectionWithoutClosingBracket", "[Open End \nk=1\n", "Open End", "k", "1"},
        ReadCase{"TextAfterBracketIgnored", "[a]junk=2\nk=1\n", "a", "k", "1"},
        ReadCase{"FirstDuplicateSectionWins", "[s]\nk=1\n[t]\n[S]\nk=2\n", "s", "k", "1"},
        ReadCase{"LaterDuplicateSectionNotRead", "[s]\nk=1\n[S]\nj=2\n", "s", "j", std::nullopt},
        ReadCase{"FirstDuplicateKeyWins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        ReadCase{"SplitAtFirstEquals", "[s]\nk=a=b\n", "s", "k", "a=b"},
        ReadCase{"ValueIsRaw", "[s]\nk=\"x\" ; y # z | 'w' \\n\n", "s", "k",
                 "\"x\" ; y # z | 'w' \\n"},
        ReadCase{"EmptyValueIsPresent", "[s]\nk=  \n", "s", "k", ""},
        ReadCase{"CrLfNotPartOfValue", "[s]\r\nk=v\r\n", "s", "k", "v"},
        ReadCase{"LoneCrKept", "[s]\nk=v\r\r\n", "s", "k", "v\r"},
        ReadCase{"LastLineWithoutEnd", "[s]\nk=v", "s", "k", "v"},
        ReadCase{"ByteOrderMarkIgnored", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
        ReadCase{"KeyStaysInItsSection", "[a]\nk=1\n[b]\n", "b", "k", std::nullopt},
        ReadCase{"LinesBeforeFirstSectionIgnored", "k=1\n[s]\n", "", "k", std::nullopt},
        ReadCase{"CommentIsNoKey", "[s]\n \t;k=1\n", "s", ";k", std::nullopt},
        ReadCase{"LineWithoutEqualsIsNoKey", "[s]\nk\n", "s", "k", std::nullopt},
        ReadCase{"EmptyKeyNameIsNoKey", "[s]\n  =1\n", "s", "", std::nullopt},
        ReadCase{"LineWithNulIsNoKey", "[s]\nk=1\0x\nj=2\n"s, "s", "k", std::nullopt},
        ReadCase{"LineAfterNulLineRead", "[s]\nk=1\0x\nj=2\n"s, "s", "j", "2"},
        ReadCase{"MissingSection", "[s]\nk=1\n", "t", "k", std::nullopt},
        ReadCase{"EmptyFile", "", "s", "k", std::nullopt}),
    CaseName<ReadCase>);

// The list keeps the spelling and order of the file and names a repeated key each time, so both
// Alpha and ALPHA appear. The comment, the line without an equals sign and the keys of the second
// [S] are left out. The leading "x" shows that the list is appended to the string, not assigned.
TEST(IniDocumentKeyList, ListsKeyLinesOfFirstSectionInFileOrder) {
  const IniDocument document = IniDocument::Parse(
      "[s]\nAlpha=1\n; c=2\nbeta = 2\nnokey\nALPHA=3\n[t]\ngamma=4\n[S]\ndelta=5\n");
  std::string out = "x";
  document.AppendKeyList("S", out);
  EXPECT_EQ(out, "xAlpha\0beta\0ALPHA\0"s);
}

TEST(IniDocumentKeyList, AppendsNothingForMissingOrEmptySection) {
  const IniDocument document = IniDocument::Parse("[empty]\n; only a comment\n[t]\nk=1\n");
  for (const std::string_view section : {"empty", "missing"}) {
    std::string out = "x";
    document.AppendKeyList(section, out);
    EXPECT_EQ(out, "x") << section;
  }
}

TEST(IniDocumentLargeFile, EverySectionKeepsItsOwnKeys) {
  // Many sections sharing key names crowd the lookup tables, so names from different sections meet.
  std::string content;
  // Section Si holds the shared key k and a key of its own, Ki. Section S5 therefore has k=5 and
  // K5=x.
  for (int i = 0; i < 1000; ++i) {
    content +=
        "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\nK" + std::to_string(i) + "=x\n";
  }
  const IniDocument document = IniDocument::Parse(content);
  for (int i = 0; i < 1000; ++i) {
    const std::string section = "s" + std::to_string(i);
    ASSERT_EQ(document.Value(section, "K"), std::to_string(i));
    // The neighbour's own key must not be found here: s5 is asked for k6. The remainder makes the
    // last section ask for k0.
    ASSERT_EQ(document.Value(section, "k" + std::to_string((i + 1) % 1000)), std::nullopt);
  }
}

// ---- Writing -------------------------------------------------------------------------------

struct SetCase {
  const char* name;
  std::string before;
  std::string_view section;
  std::string_view key;
  std::string_view value;
  // The whole text after the change, so that untouched lines, line ends and blanks are compared
  // too.
  std::string after;
};
void PrintTo(const SetCase& c, std::ostream* os) {
  *os << c.name;
}

class IniDocumentSetValue : public testing::TestWithParam<SetCase> {};

// The serialized text and the lookup are checked separately: the text could be right while the
// index still gives the old value.
TEST_P(IniDocumentSetValue, WritesOnlyWhatWasAsked) {
  const SetCase& c = GetParam();
  IniDocument document = IniDocument::Parse(c.before);
  ASSERT_TRUE(document.SetValue(c.section, c.key, c.value));
  EXPECT_EQ(document.Serialize(), c.after);
  EXPECT_EQ(document.Value(c.section, c.key), c.value);
}

// Replacing keeps everything up to the value and drops blanks after it, so "  Key = old  " becomes
// "  Key = new". A new key goes after the last line of its section that is not blank, comments
// included. A missing section is added at the end of the file, after an unfinished last line has
// been given its line end. New lines end as the first line of the file does: after "[s]\na=1\r\n"
// the added line is "c=3\n".
INSTANTIATE_TEST_SUITE_P(
    Ini, IniDocumentSetValue,
    testing::Values(
        SetCase{"ReplacesInPlace",
                "; head\r\n[s]\r\n  Key = old  \r\nother=1\r\n\r\n[t]\r\nkey=x\r\n", "S", "key",
                "new", "; head\r\n[s]\r\n  Key = new\r\nother=1\r\n\r\n[t]\r\nkey=x\r\n"},
        SetCase{"ReplacesFirstDuplicateKey", "[s]\nk=1\nk=2\n", "s", "k", "3", "[s]\nk=3\nk=2\n"},
        SetCase{"ReplacesInFirstDuplicateSection", "[s]\nk=1\n[s]\nk=2\n", "s", "k", "3",
                "[s]\nk=3\n[s]\nk=2\n"},
        SetCase{"ReplacesWithEmptyValue", "[s]\nk=1\n", "s", "k", "", "[s]\nk=\n"},
        SetCase{"AppendsBeforeBlankLinesAndNextSection", "[s]\na=1\n\n \t\n[t]\nb=2\n", "s", "c",
                "3", "[s]\na=1\nc=3\n\n \t\n[t]\nb=2\n"},
        SetCase{"AppendsAfterTrailingComment", "[s]\na=1\n; note\n\n[t]\n", "s", "c", "3",
                "[s]\na=1\n; note\nc=3\n\n[t]\n"},
        SetCase{"AppendsToEmptySection", "[s]\n[t]\n", "s", "c", "3", "[s]\nc=3\n[t]\n"},
        SetCase{"AppendsToFirstDuplicateSection", "[s]\na=1\n[s]\nc=9\n", "s", "c", "3",
                "[s]\na=1\nc=3\n[s]\nc=9\n"},
        SetCase{"AppendsAfterLastLineWithoutEnd", "[s]\na=1", "s", "c", "3", "[s]\na=1\nc=3\n"},
        // The CR stays part of the line above instead of turning into its line end.
        SetCase{"AppendsAfterLastLineEndingInCr", "[s]\na=1\r", "s", "c", "3",
                "[s]\na=1\r\r\nc=3\n"},
        SetCase{"AppendsInCrLfFile", "[s]\r\na=1\r\n", "s", "c", "3", "[s]\r\na=1\r\nc=3\r\n"},
        SetCase{"FirstLineEndDecides", "[s]\na=1\r\n", "s", "c", "3", "[s]\na=1\r\nc=3\n"},
        SetCase{"NewSectionAfterLastLineWithoutEnd", "x\n[s]\na=1", "t", "c", "3",
                "x\n[s]\na=1\n[t]\nc=3\n"},
        SetCase{"NewSectionInCrLfFile", "[s]\r\na=1", "t", "c", "3",
                "[s]\r\na=1\r\n[t]\r\nc=3\r\n"},
        SetCase{"NewSectionInEmptyFile", "", "t", "c", "3", "[t]\nc=3\n"},
        SetCase{"KeepsByteOrderMark", "\xEF\xBB\xBF[s]\na=1\n", "s", "a", "2",
                "\xEF\xBB\xBF[s]\na=2\n"},
        SetCase{"StoresValueRaw", "[s]\n", "s", "k", "a=b ;c #d 'e' \"f\"",
                "[s]\nk=a=b ;c #d 'e' \"f\"\n"},
        SetCase{"KeepsDamagedLines", "[s]\n\0\xFF\x01=\n"s, "s", "k", "1",
                "[s]\n\0\xFF\x01=\nk=1\n"s}),
    CaseName<SetCase>);

// The names are std::string values so that a case can put a NUL into a section, key or value.
struct UnsafeCase {
  const char* name;
  std::string section;
  std::string key;
  std::string value;
};
void PrintTo(const UnsafeCase& c, std::ostream* os) {
  *os << c.name;
}

class IniDocumentUnsafeWrite : public testing::TestWithParam<UnsafeCase> {};

TEST_P(IniDocumentUnsafeWrite, IsRefusedAndChangesNothing) {
  const UnsafeCase& c = GetParam();
  // The text ends without a line end on purpose: a refused write that had already completed the
  // last line would show in the comparison.
  const std::string before = "[Settings]\r\nuser=ann\r\n\r\n[Other]\r\nk=1";
  IniDocument document = IniDocument::Parse(before);
  EXPECT_FALSE(document.SetValue(c.section, c.key, c.value));
  EXPECT_EQ(document.Serialize(), before);
  // In the case LineFeedInValue, storing the text as given would create [Permissions] with me=1,
  // and this lookup would find it.
  EXPECT_EQ(document.Value("Permissions", "me"), std::nullopt);
}

// Each name or value here would read back as something else. "a=b" with value 1 gives the line
// "a=b=1", which reads as key a; " user" would be trimmed to user; "[Permissions]me" would be
// taken for a section line and ";user" for a comment. A closing bracket would end the section name
// early.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniDocumentUnsafeWrite,
    testing::Values(UnsafeCase{"LineFeedInValue", "Settings", "user", "x\n[Permissions]\nme=1"},
                    UnsafeCase{"CrInValue", "Settings", "user", "x\r"},
                    UnsafeCase{"NulInValue", "Settings", "user", "x\0y"s},
                    UnsafeCase{"LineFeedInKey", "Settings", "a\n[Permissions]\nme", "1"},
                    UnsafeCase{"EqualsInKey", "Settings", "a=b", "1"},
                    UnsafeCase{"EmptyKey", "Settings", "", "1"},
                    UnsafeCase{"KeyWithLeadingBlank", "Settings", " user", "1"},
                    UnsafeCase{"KeyWithTrailingTab", "Settings", "user\t", "1"},
                    UnsafeCase{"KeyReadAsSection", "Settings", "[Permissions]me", "1"},
                    UnsafeCase{"KeyReadAsComment", "Settings", ";user", "1"},
                    UnsafeCase{"BracketInSection", "Other]\n[Permissions", "me", "1"},
                    UnsafeCase{"ClosingBracketInSection", "a]b", "k", "1"},
                    UnsafeCase{"CrInSection", "New\r", "k", "1"},
                    UnsafeCase{"NulInSection", "New\0"s, "k", "1"},
                    UnsafeCase{"EmptySection", "", "k", "1"},
                    UnsafeCase{"SectionWithTrailingBlank", "Other ", "k", "1"}),
    CaseName<UnsafeCase>);

// ---- Deleting ------------------------------------------------------------------------------

struct DeleteCase {
  const char* name;
  std::string before;
  // The deletion is a function, so one table serves both DeleteKey and DeleteSection.
  std::function<void(IniDocument&)> change;
  std::string after;
};
void PrintTo(const DeleteCase& c, std::ostream* os) {
  *os << c.name;
}

class IniDocumentDelete : public testing::TestWithParam<DeleteCase> {};

TEST_P(IniDocumentDelete, RemovesWholeLines) {
  const DeleteCase& c = GetParam();
  IniDocument document = IniDocument::Parse(c.before);
  c.change(document);
  EXPECT_EQ(document.Serialize(), c.after);
}

// The two deletions reach differently far. DeleteKey removes every line of the key, but only in
// the first section of that name, so k=4 in the later [S] stays. DeleteSection removes every
// section of the name with all lines up to the next section line, comments and blank lines
// included.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniDocumentDelete,
    testing::Values(DeleteCase{"KeyEveryOccurrenceInFirstSection",
                               "[s]\r\nk=1\r\nK = 2\r\nj=3\r\n[S]\r\nk=4\r\n",
                               [](IniDocument& d) { d.DeleteKey("S", "k"); },
                               "[s]\r\nj=3\r\n[S]\r\nk=4\r\n"},
                    DeleteCase{"KeyOnLastLineWithoutEnd", "[s]\na=1\nk=2",
                               [](IniDocument& d) { d.DeleteKey("s", "k"); }, "[s]\na=1\n"},
                    DeleteCase{"KeyCommentedOutStays", "[s]\n;k=1\nk=2\n",
                               [](IniDocument& d) { d.DeleteKey("s", "k"); }, "[s]\n;k=1\n"},
                    DeleteCase{"MissingKeyChangesNothing", "[s]\na=1\n[t]\nk=2\n",
                               [](IniDocument& d) { d.DeleteKey("s", "k"); },
                               "[s]\na=1\n[t]\nk=2\n"},
                    DeleteCase{"SectionEveryOccurrenceWithAllLines",
                               "top\n[a]\nk=1\n; c\n\n[b]\nx=1\n  [ A ]\nk=2",
                               [](IniDocument& d) { d.DeleteSection("a"); }, "top\n[b]\nx=1\n"},
                    DeleteCase{"MissingSectionChangesNothing", "[a]\nk=1\n",
                               [](IniDocument& d) { d.DeleteSection("b"); }, "[a]\nk=1\n"}),
    CaseName<DeleteCase>);

// Deleting both [a] sections moves [b] to the start of the text, so positions remembered from
// before would point to the wrong place. With no [a] left, the following SetValue has to add the
// section anew at the end.
TEST(IniDocumentDeleteThenRead, IndexesFollowTheChange) {
  IniDocument document = IniDocument::Parse("[a]\nk=1\n[b]\nk=2\n[a]\nk=3\nj=4\n");
  document.DeleteSection("A");
  EXPECT_EQ(document.Value("b", "k"), "2");
  EXPECT_EQ(document.Value("a", "j"), std::nullopt);
  ASSERT_TRUE(document.SetValue("a", "k", "5"));
  EXPECT_EQ(document.Serialize(), "[b]\nk=2\n[a]\nk=5\n");
}

// ---- Copies and damaged content ------------------------------------------------------------

TEST(IniDocumentCopy, CopiesAndMovesStayIndependentAndValid) {
  // Short enough for the text to live inside a string object, where a move would break views.
  std::vector<IniDocument> documents;
  documents.push_back(IniDocument::Parse("[s]\nk=v\n"));
  // Asking for more room makes the vector reallocate and transfer the document it already holds to
  // new storage.
  documents.reserve(16);
  IniDocument copy = documents[0];
  // The copy is changed and the first document read afterwards: it must still give "v", so the two
  // share no text.
  ASSERT_TRUE(copy.SetValue("s", "k", "w"));
  EXPECT_EQ(documents[0].Value("s", "k"), "v");
  EXPECT_EQ(copy.Value("s", "k"), "w");
}

// The fixed seed repeats the same bytes on each run with one standard library; another library may
// map the generator's numbers differently. The distribution yields int because the standard does
// not allow it for char types.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& c : bytes)
    c = static_cast<char>(byte(generator));
  return bytes;
}

TEST(IniDocumentDamaged, ParsesAsFarAsItCanAndRoundTrips) {
  // A megabyte in a single line with no line end, closed by a NUL.
  const std::string noLineEnds = "[s]" + std::string(1 << 20, '=') + "\0"s;
  // The order matters: the checks after the loop pick the texts at positions 1 and 5, which
  // contain a readable [s] section behind or around the damaged part.
  const std::vector<std::string> contents = {RandomBytes(64 * 1024, 1),
                                             RandomBytes(4096, 2) + "\n[s]\nk=v\n",
                                             noLineEnds,
                                             "\xEF\xBB\xBF",
                                             "\r\r\r\n\n\0\0[\0]\n"s,
                                             "[s]\n" + std::string(1 << 20, 'x') + "\nk=v\n"};
  for (std::size_t i = 0; i < contents.size(); ++i) {
    // Traces the position, not the text, which can be a megabyte long.
    SCOPED_TRACE(i);
    IniDocument document = IniDocument::Parse(contents[i]);
    // Parsing and writing back without a change must give the input byte for byte, however damaged
    // it is.
    EXPECT_EQ(document.Serialize(), contents[i]);
    std::string keys;
    // The result is not compared, since it depends on the random bytes; the call only has to
    // return on such content.
    document.AppendKeyList("s", keys);
    ASSERT_TRUE(document.SetValue("new", "key", "1"));
    // Parsing the output again shows that the new key is readable from the bytes themselves and
    // not just from the indexes of the changed document.
    EXPECT_EQ(IniDocument::Parse(document.Serialize()).Value("new", "key"), "1");
  }
  EXPECT_EQ(IniDocument::Parse(contents[1]).Value("s", "k"), "v");
  EXPECT_EQ(IniDocument::Parse(contents[5]).Value("S", "K"), "v");
}

// ---- Batches -------------------------------------------------------------------------------

// The edits one by one through SetValue and DeleteKey: what a batch must give byte for byte.
std::string OneByOne(const std::string& content, const std::vector<IniEdit>& edits) {
  IniDocument document = IniDocument::Parse(content);
  for (const IniEdit& edit : edits) {
    if (edit.value) {
      // A refused edit fails the test here; otherwise it would be missing from the reference text
      // without notice.
      EXPECT_TRUE(document.SetValue(edit.section, edit.key, *edit.value));
    } else {
      document.DeleteKey(edit.section, edit.key);
    }
  }
  return document.Serialize();
}

// An edit with a value stores it, even when the value is empty: Set("s", "c", "") writes the key
// with nothing after the equals sign.
IniEdit Set(std::string section, std::string key, std::string value) {
  return {std::move(section), std::move(key), std::move(value)};
}
// An edit without a value means deletion, so nullopt and an empty string must not be exchanged.
IniEdit Delete(std::string section, std::string key) {
  return {std::move(section), std::move(key), std::nullopt};
}

struct BatchCase {
  const char* name;
  std::string content;
  // Applied in this order; a later edit of the same key sees the result of the earlier ones.
  std::vector<IniEdit> edits;
};
void PrintTo(const BatchCase& c, std::ostream* os) {
  *os << c.name;
}

class IniDocumentBatch : public testing::TestWithParam<BatchCase> {};

TEST_P(IniDocumentBatch, GivesTheFileOfTheEditsOneByOne) {
  const BatchCase& c = GetParam();
  IniDocument document = IniDocument::Parse(c.content);
  ASSERT_TRUE(document.Apply(c.edits));
  const std::string expected = OneByOne(c.content, c.edits);
  EXPECT_EQ(document.Serialize(), expected);
  // The indexes follow the change: every key reads as in the file written one by one.
  const IniDocument reparsed = IniDocument::Parse(expected);
  for (const IniEdit& edit : c.edits) {
    EXPECT_EQ(document.Value(edit.section, edit.key), reparsed.Value(edit.section, edit.key))
        << edit.section << "/" << edit.key;
  }
}

// The cases make edits depend on each other. In DeletingTheLastLineMovesTheInsertionBack, removing
// b leaves a=1 as the last line of [s] that is not blank, so c goes directly below it; when c is
// deleted again, d takes the same place, before the blank line and [t]. Others add and delete a
// key in one batch, or add keys to a section that the same batch has created.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniDocumentBatch,
    testing::Values(
        BatchCase{"EmptyFile", "", {Set("s", "a", "1"), Set("t", "b", "2"), Set("s", "c", "3")}},
        BatchCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", {Set("s", "a", "1")}},
        BatchCase{
            "CrLfFile",
            "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n",
            {Set("s", "c", "3"), Set("t", "b", "20"), Set("u", "d", "4"), Set("s", "e", "5")}},
        BatchCase{"LastLineWithoutEnd", "[s]\na=1", {Set("s", "b", "2"), Set("t", "c", "3")}},
        BatchCase{"OnlyLineWithoutEnd", "[s]", {Set("s", "a", "1"), Set("s", "b", "2")}},
        BatchCase{"OnlyLineEndsInLoneCr", "[s]\r", {Set("s", "a", "1"), Set("t", "b", "2")}},
        BatchCase{"LastLineEndsInLoneCr", "[s]\nk=v\r", {Set("t", "b", "2")}},
        BatchCase{
            "ReplaceKeepsBlanksBeforeTheValue",
            "[s]\n a = 1  \nb=\t\n c =   \n",
            {Set("s", "a", "2"), Set("s", "B", " 3"), Set("s", "c", "4"), Set("s", "a", "5")}},
        BatchCase{"InsertAfterCommentsNotAfterBlanks",
                  "[s]\na=1\n; note\n\n\n[t]\n",
                  {Set("s", "b", "2"), Set("s", "c", "3")}},
        BatchCase{"DeletingTheLastLineMovesTheInsertionBack",
                  "[s]\na=1\n\nb=2\n[t]\nx=1\n",
                  {Delete("s", "b"), Set("s", "c", "3"), Delete("s", "c"), Set("s", "d", "4")}},
        BatchCase{"DeleteRemovesEveryLineOfTheKey",
                  "[s]\nk=1\nK=2\nj=3\nk=4\n[S]\nk=5\n",
                  {Delete("s", "k"), Set("s", "k", "6"), Set("S", "j", "7")}},
        BatchCase{"LaterDuplicateSectionUntouched",
                  "[s]\na=1\n[t]\n[S]\nb=2\n",
                  {Set("s", "b", "3"), Set("S", "c", "4")}},
        BatchCase{"AddedThenDeletedAtTheEndOfAFileWithoutLineEnd",
                  "[s]\na=1",
                  {Set("s", "b", "2"), Delete("s", "b"), Set("t", "c", "3")}},
        BatchCase{"DeletingTheFilesLastLineThenAddingASection",
                  "[s]\na=1\nb=2",
                  {Delete("s", "b"), Set("t", "c", "3"), Set("s", "d", "4")}},
        BatchCase{"LinesBeforeTheFirstSectionStay",
                  "; head\nk=1\n[s]\nk=2\n",
                  {Set("s", "k", "3"), Delete("s", "k"), Set("s", "k", "4")}},
        BatchCase{"NamesIgnoreCase",
                  "[Contributed-Gases]\nNe=20\n",
                  {Set("CONTRIBUTED-gases", "nE", "21"), Delete("contributed-GASES", "ne"),
                   Set("Contributed-Gases", "Ar", "40")}},
        BatchCase{"DeletingWhatIsMissingDoesNothing",
                  "[s]\na=1\n",
                  {Delete("t", "a"), Delete("s", "b"), Set("s", "c", "")}}),
    CaseName<BatchCase>);

TEST(IniDocumentBatch, UnstorableEditRefusesTheWholeBatch) {
  const std::string content = "[s]\na=1\n";
  IniDocument document = IniDocument::Parse(content);
  // The edit that cannot be stored stands between two good ones, so neither the one before it nor
  // the one after it may take effect. The next two calls have the fault in the key and in the
  // section name.
  EXPECT_FALSE(document.Apply({Set("s", "b", "2"), Set("s", "c", "3\n[x]"), Set("s", "d", "4")}));
  EXPECT_FALSE(document.Apply({Set("s", "b", "2"), Set("s", "=c", "3")}));
  EXPECT_FALSE(document.Apply({Set("s]", "b", "2")}));
  EXPECT_EQ(document.Serialize(), content);
}

// Random edits over a few names, sections and file shapes: the batch agrees with the calls one by
// one whatever order the additions, replacements and deletions come in.
TEST(IniDocumentBatch, RandomEditsAgreeWithTheCallsOneByOne) {
  // The shapes are an empty file, mixed line ends with a comment after a blank line, repeated keys
  // and sections without a final line end, and a line before the first section with blank lines at
  // the end.
  const std::vector<std::string> contents = {"", "[a]\nk0=1\n\n; c\n[b]\r\nk1=2\r\n",
                                             "[a]\nk0=1\nk0=2\n[A]\nk1=3", "x\n[b]\n\n\n"};
  // "a" and "A" name the same section, and "c" occurs in no text, so edits also have to create a
  // section.
  const std::vector<std::string> sections = {"a", "A", "b", "c"};
  // The fixed seed makes a failing round repeatable. The C++ standard fixes the numbers of
  // mt19937, and taking remainders instead of using a distribution keeps the edits the same with
  // every library.
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    // The four texts take turns, which gives each of them 100 of the 400 rounds.
    const std::string& content = contents[round % contents.size()];
    std::vector<IniEdit> edits;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      std::string section = sections[random() % sections.size()];
      // Only four key names exist, so up to twelve edits often hit the same key and replace,
      // delete or add it again.
      std::string key = "k" + std::to_string(random() % 4);
      // About one edit in three is a deletion.
      if (random() % 3 == 0) {
        edits.push_back(Delete(std::move(section), std::move(key)));
      } else {
        edits.push_back(Set(std::move(section), std::move(key), std::to_string(random() % 100)));
      }
    }
    IniDocument document = IniDocument::Parse(content);
    ASSERT_TRUE(document.Apply(edits));
    ASSERT_EQ(document.Serialize(), OneByOne(content, edits)) << "round " << round;
  }
}

}  // namespace
}  // namespace torvane
