// The passwords of contributors as stored: hashed on registration, a plain legacy entry upgraded
// on its first match, the entry left alone while the password stays the same, and no password
// in any file or answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// The password file holds e-mail addresses and hashes: this user's alone from its first write,
// and an older one readable by others becomes so at its next rewrite. The contributed values
// stay readable, as they are published anyway.
TEST_F(StoredPasswords, ThePasswordFileIsThisUsersAlone) {
  auto mode = [this](const char* name) {
    struct stat info {};
    ::stat(fixture.directory.File(name).c_str(), &info);
    return info.st_mode & 0777;
  };
  for (const bool existed : {false, true}) {
    if (existed) {
      fixture.directory.Write("TORVANEP.INI", "[Permissions]\n");
      ASSERT_EQ(::chmod(fixture.directory.File("TORVANEP.INI").c_str(), 0644), 0);
    }
    ContributionForm form;
    form.user = existed ? "bob@example.org" : "ann@example.org";
    form.modify = existed ? "Ar=40" : "Ne=20";
    ASSERT_EQ(fixture.Send(form).err, "SUCCESS!");
    EXPECT_EQ(mode("TORVANEP.INI"), 0600u) << (existed ? "rewritten" : "new");
    EXPECT_EQ(mode("TORVANEC.INI") & 0044, 0044u);
  }
}

TEST_F(StoredPasswords, AnEmptyEntryIsNoFreeRegistration) {
  fixture.directory.Write("TORVANEP.INI", "[Permissions]\nann@example.org=\n");
  EXPECT_EQ(fixture.Send({}).err, "Invalid password for ann@example.org");
  EXPECT_EQ(Entry(), "");
}

}  // namespace
}  // namespace torvane
