// Where the link serves: the INI file's [Options], with the environment over them.

#include "weblink/LinkSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/SessionFixture.h"

namespace torvane {
namespace {

using testing_support::SessionFixture;

TEST(LinkSettings, TheEnvironmentStandsOverTheIniFile) {
  const std::string configured =
      "[Options]\nLink Address=0.0.0.0\nLink Port=9000\nAnswer Directory=answers\n";
  const struct {
    const char* name;
    std::string ini;
    LinkEnvironment environment;
    std::string address;
    int port;
    std::string answerDirectory;  // relative to the program directory unless absolute
  } cases[] = {
      {"defaults", "", {}, "127.0.0.1", 8642, "register"},
      {"the INI file", configured, {}, "0.0.0.0", 9000, "answers"},
      {"the environment over it",
       configured,
       {"::1", "9001", "/srv/answers-1"},
       "::1",
       9001,
       "/srv/answers-1"},
      {"over the defaults", "", {std::nullopt, "0", "mine"}, "127.0.0.1", 0, "mine"},
      {"a port that is none is ignored",
       configured,
       {std::nullopt, "90x", std::nullopt},
       "0.0.0.0",
       9000,
       "answers"},
      {"nor is one beyond 65535",
       "",
       {std::nullopt, "65536", std::nullopt},
       "127.0.0.1",
       8642,
       "register"},
  };
  for (const auto& c : cases) {
    SessionFixture fixture(c.ini);
    const LinkSettings settings =
        LinkSettings::Read(fixture.session->ini, fixture.session->files, c.environment);
    EXPECT_EQ(settings.address, c.address) << c.name;
    EXPECT_EQ(settings.port, c.port) << c.name;
    // A relative name is expected below the fixture's own directory, so "register" becomes that
    // path plus "/register", while "/srv/answers-1" is compared as it stands. front() needs a
    // non-empty string, so a new case must name a directory.
    const std::string answers = c.answerDirectory.front() == '/'
                                    ? c.answerDirectory
                                    : fixture.directory.Path() + "/" + c.answerDirectory;
    EXPECT_EQ(settings.answerDirectory, answers) << c.name;
  }
}

// Zero is a valid port and must stay distinct from nullopt, which makes Read fall back to the INI
// file or the default.
TEST(LinkSettings, PortNumbers) {
  EXPECT_EQ(LinkSettings::PortNumber("0"), 0);
  EXPECT_EQ(LinkSettings::PortNumber("8642"), 8642);
  EXPECT_EQ(LinkSettings::PortNumber("65535"), 65535);
  // The whole text must be digits. A parser in the manner of strtol would take 5 from "+5" and
  // 8642 from "8642 ".
  for (const char* wrong : {"", "65536", "-1", "+5", "8642 ", "0x10", "123456"}) {
    EXPECT_EQ(LinkSettings::PortNumber(wrong), std::nullopt) << wrong;
  }
}

}  // namespace
}  // namespace torvane
