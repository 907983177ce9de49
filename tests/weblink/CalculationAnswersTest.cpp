#include "weblink/CalculationAnswers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/DatabaseFixture.h"
#include "text/QueryString.h"

namespace torvane {
namespace {

using testing::HasSubstr;

// The answer page of a /calc request with the field sigin: its results, and the memories it
// lists (smem), show the digits of their input.
class DigitsFromInputAnswers : public testing::Test {
 protected:
  DigitsFromInputAnswers() : fixture(testing_support::SmallDatabase()) {
    fixture.directory.Write("torvane.ht_", "x=%%x%% nsig=%%nsig%% box=[%%sigin%%]\r\n%%smem%%");
  }
  std::string Answer(const std::string& query) {
    CalculationAnswers answers(fixture.session->calculator, fixture.directory.File("torvane.ht_"));
    return answers.Answer(DecodeQueryString("GET /calc?" + query + " HTTP/1.1"));
  }
  static std::string Memory(int n, const std::string& value) {
    return "name=\"M" + std::to_string(n) + "\" value=\"" + value + "\"";
  }

  testing_support::SessionFixture fixture;
};

TEST_F(DigitsFromInputAnswers, TheFieldSwitchesTheRulesOnForItsRequest) {
  const struct {
    const char* sigin;
    const char* shown;
    const char* box;  // the page's check box as the answer leaves it
  } cases[] = {{"&sigin=1", "1.0E-2", "[checked]"},
               {"&sigin=on", "1.0E-2", "[checked]"},  // what a check box sends
               {"&sigin=0", "0.0100000", "[]"},
               {"", "0.0100000", "[]"}};  // the request's six digits, as before
  for (const auto& c : cases) {
    const std::string page = Answer(std::string("CALC=0.0050*2.0") + c.sigin);
    EXPECT_THAT(page, HasSubstr(Memory(1, c.shown))) << c.sigin;
    EXPECT_THAT(page, HasSubstr(std::string("x=0.01 nsig=6 box=") + c.box)) << c.sigin;
  }
}

TEST_F(DigitsFromInputAnswers, EachMemoryIsListedWithItsOwnDigits) {
  const std::string page = Answer("CALC=MW(NaCl)*2.50&sigin=1&nsig=4");
  EXPECT_THAT(page, HasSubstr(Memory(2, "146")));
  EXPECT_THAT(page, HasSubstr(Memory(1, "58.44"))) << "the molar mass with the request's digits";
}

// A memory sent back counts with the digits the page showed it with; a molar mass stays exact.
TEST_F(DigitsFromInputAnswers, MemoriesSentBackKeepTheirDigits) {
  std::string page = Answer("CALC=M1*2.00&NM=1&M1=146&N1=MW(NaCl)*2.50&sigin=1");
  EXPECT_THAT(page, HasSubstr(Memory(1, "146"))) << "not 146.000";
  EXPECT_THAT(page, HasSubstr(Memory(2, "292")));
  page = Answer("CALC=M1*2.5000&NM=1&M1=58.4&N1=MW(NaCl)&sigin=1");
  EXPECT_THAT(page, HasSubstr(Memory(2, "146.00")));
  page = Answer("CALC=M1*1.0&NM=1&M1=0.666666666666667&N1=2/3&sigin=1");
  EXPECT_THAT(page, HasSubstr(Memory(1, "0.666666666666667"))) << "shown with all digits";
  EXPECT_THAT(page, HasSubstr(Memory(2, "0.67")));
}

TEST_F(DigitsFromInputAnswers, ADigitsDirectiveStillDecides) {
  EXPECT_THAT(Answer("CALC=2/3%232&sigin=1"), HasSubstr(Memory(1, "0.67")));
}

}  // namespace
}  // namespace torvane
