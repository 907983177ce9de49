// The passwords of contributors as stored: hashed on registration, a plain legacy entry upgraded
// on its first match, the entry left alone while the password stays the same, and no password
// in any file or answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "weblink/ContributionFixture.h"

namespace torvane {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing_support::ContributionFixture;
using testing_support::ContributionForm;

class StoredPasswords : public testing::Test {
 protected:
  std::string Entry() { return fixture.Password("Permissions", "ann@example.org").value_or(""); }
  ContributionFixture fixture;
};

TEST_F(StoredPasswords, LegacyPlainEntryIsUpgradedOnItsFirstMatch) {
  fixture.directory.Write("TORVANEP.INI", "[Permissions]\r\nann@example.org=old (plain)|pw\r\n");
  ContributionForm wrong;
  wrong.pass = "old(plain)";  // what the value syntax would have made of the entry
  EXPECT_EQ(fixture.Send(wrong).err, "Invalid password for ann@example.org");
  EXPECT_EQ(Entry(), "old (plain)|pw");

  ContributionForm right;
  right.pass = "old (plain)|pw";
  EXPECT_EQ(fixture.Send(right).err, "SUCCESS!");
  EXPECT_THAT(Entry(), StartsWith("$argon2id$"));
  EXPECT_THAT(fixture.directory.Read("TORVANEP.INI"), Not(HasSubstr("old (plain)")));
  EXPECT_EQ(fixture.Send(right).err, "SUCCESS!");
}

TEST_F(StoredPasswords, NoPlainTextOnDiskAndNoNeedlessRehash) {
  ContributionForm form;
  form.pass = "first-secret";
  form.go = "Just Change My Password";
  ASSERT_EQ(fixture.Send(form).err, "SUCCESS!");
  const std::string registered = Entry();
  EXPECT_THAT(registered, StartsWith("$argon2id$"));

  EXPECT_EQ(fixture.Send(form).err, "SUCCESS!");
  EXPECT_EQ(Entry(), registered);  // the same password keeps its entry

  form.pass = "first-secret=second-secret";
  ASSERT_EQ(fixture.Send(form).err, "SUCCESS!");
  EXPECT_NE(Entry(), registered);
  const std::string file = fixture.directory.Read("TORVANEP.INI");
  EXPECT_THAT(file, Not(HasSubstr("first-secret")));
  EXPECT_THAT(file, Not(HasSubstr("second-secret")));
  for (const char* page : {"linkr7.htm", "torvanem.htm", "torvane1.htm"}) {
    EXPECT_THAT(fixture.directory.Read(page), Not(HasSubstr("secret"))) << page;
  }
}

TEST_F(StoredPasswords, AnEmptyEntryIsNoFreeRegistration) {
  fixture.directory.Write("TORVANEP.INI", "[Permissions]\nann@example.org=\n");
  EXPECT_EQ(fixture.Send({}).err, "Invalid password for ann@example.org");
  EXPECT_EQ(Entry(), "");
}

}  // namespace
}  // namespace torvane
