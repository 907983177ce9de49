// The command line of torvane-headless: its options, then the mode's text.

#include "app/HeadlessOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace torvane {
namespace {

using Variables = std::vector<std::pair<std::string, std::string>>;

// Builds argv the way main receives it: the program name first, a null pointer last and not
// counted. The words are taken by value because argv points into their buffers. They must
// therefore outlive the call, and the program name has to be inserted before any pointer is taken,
// since the insertion may move the strings.
HeadlessOptions Read(std::vector<std::string> words, const char* portVariable = nullptr) {
  words.insert(words.begin(), "torvane-headless");
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  return HeadlessOptions::Read(static_cast<int>(words.size()), argv.data(), portVariable);
}

// Options are read up to the first word that is not one, or up to "--", which is itself dropped.
// The rest is joined with blanks, so "1+1", "--port", "5" gives the text "1+1 --port 5" and sets
// no port.
TEST(HeadlessOptions, OptionsSetTheirVariablesAndTheRestIsTheMode) {
  const struct {
    std::vector<std::string> words;
    Variables environment;
    std::string argumentText;
  } cases[] = {
      {{}, {}, ""},
      {{"DDE"}, {}, "DDE"},
      {{"--port", "8643", "DDE"}, {{"TORVANE_LINK_PORT", "8643"}}, "DDE"},
      {{"--port=0"}, {{"TORVANE_LINK_PORT", "0"}}, ""},
      {{"--address", "::1", "--answer-directory=/srv/a", "HTML"},
       {{"TORVANE_LINK_ADDRESS", "::1"}, {"TORVANE_ANSWER_DIRECTORY", "/srv/a"}},
       "HTML"},
      {{"--", "--port"}, {}, "--port"},
      {{"1+1", "--port", "5"}, {}, "1+1 --port 5"},
  };
  for (const auto& c : cases) {
    const HeadlessOptions options = Read(c.words);
    const std::string shown = c.words.empty() ? "(none)" : c.words.front();
    EXPECT_EQ(options.error, "") << shown;
    EXPECT_FALSE(options.help) << shown;
    EXPECT_EQ(options.environment, c.environment) << shown;
    EXPECT_EQ(options.argumentText, c.argumentText) << shown;
  }
}

// The port variable is checked even when no option names a port: the line "DDE" fails on the
// variable "86 42".
TEST(HeadlessOptions, MistakesAreRefused) {
  const struct {
    std::vector<std::string> words;
    const char* portVariable;
    std::string error;
  } cases[] = {
      {{"--port", "http"}, nullptr, "--port http is not a port number (0 to 65535)"},
      {{"--port=70000"}, nullptr, "--port 70000 is not a port number (0 to 65535)"},
      {{"--port"}, nullptr, "--port needs a value"},
      {{"--answer-directory="}, nullptr, "--answer-directory needs a value"},
      {{"--prot", "5"}, nullptr, "unknown option --prot"},
      {{"DDE"}, "86 42", "TORVANE_LINK_PORT 86 42 is not a port number (0 to 65535)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.words, c.portVariable).error, c.error) << c.words.front();
  }
  // An empty variable counts like a null pointer, so it does not fail as a bad number.
  EXPECT_EQ(Read({"DDE"}, "").error, "") << "an empty variable is not set";
  EXPECT_TRUE(Read({"--port", "1", "--help"}).help);
}

}  // namespace
}  // namespace torvane
