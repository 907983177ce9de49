// Password entries: hashed with a fresh salt; plain legacy entries compared in constant time.

#include "weblink/PasswordHash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

TEST(PasswordHash, EntryIsSaltedArgon2idThatOnlyItsPasswordMatches) {
  const auto first = HashPassword("correct horse");
  const auto second = HashPassword("correct horse");
  // Both results are dereferenced below, so the test must stop here if either hash failed.
  ASSERT_TRUE(first && second);
  EXPECT_THAT(*first, StartsWith("$argon2id$"));
  EXPECT_THAT(*first, Not(HasSubstr("correct horse")));
  EXPECT_NE(*first, *second);  // a fresh salt each time
  EXPECT_TRUE(IsHashedEntry(*first));

  const PasswordCheck right = CheckPassword("correct horse", *first);
  EXPECT_TRUE(right.matches);
  EXPECT_FALSE(right.legacy);
  EXPECT_FALSE(CheckPassword("correct horse ", *first).matches);
  EXPECT_FALSE(CheckPassword("", *first).matches);
  // An entry with the right beginning but an unreadable rest simply does not match.
  EXPECT_FALSE(CheckPassword("correct horse", "$argon2id$damaged").matches);
}

TEST(PasswordHash, PlainEntriesCompareExactlyAndAskToBeHashed) {
  struct Case {
    const char* password;
    const char* entry;
    bool matches;
  };
  // One text being the beginning of the other is tried both ways round; case, blanks and
  // punctuation count as they stand, and an empty entry does not match x.
  for (const Case& c :
       {Case{"plain-pass", "plain-pass", true}, Case{"plain-pass", "plain-pas", false},
        Case{"plain-pas", "plain-pass", false}, Case{"Plain-pass", "plain-pass", false},
        Case{"x", "", false}, Case{"pa|ss (1)", "pa|ss (1)", true}}) {
    const PasswordCheck check = CheckPassword(c.password, c.entry);
    EXPECT_EQ(check.matches, c.matches) << c.password << " against " << c.entry;
    // The flag describes the entry and not the outcome, so it is set for wrong passwords too; a
    // caller has to look at matches before acting on it.
    EXPECT_TRUE(check.legacy);
  }
}

TEST(PasswordHash, ConstantTimeEqualityHandlesAnyLengths) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const std::string longText(10000, 'x');
  // The pair with an embedded zero byte is built with an explicit length of 3 and differs only
  // after that byte, so a comparison that stopped at the zero would wrongly call it equal. The
  // long texts differ by a single trailing character.
  for (const Case& c : {Case{"", "", true}, Case{"abc", "abc", true}, Case{"abc", "abd", false},
                        Case{"abc", "abcd", false}, Case{"", "a", false},
                        Case{std::string("a\0b", 3), std::string("a\0c", 3), false},
                        Case{longText, longText, true}, Case{longText, longText + "x", false}}) {
    EXPECT_EQ(ConstantTimeEquals(c.a, c.b), c.equal) << c.a.size() << " " << c.b.size();
  }
}

TEST(PasswordHash, WipeSecretEmptiesTheText) {
  std::string secret = "do not keep";
  // The string is changed in place, so the caller's own copy is the one that ends up empty.
  WipeSecret(secret);
  EXPECT_TRUE(secret.empty());
}

}  // namespace
}  // namespace torvane
