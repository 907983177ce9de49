// Inputs a student types that the evaluator would read as a number not meant (0 for a formula
// written as a factor, 1 for "1,5", another memory for one that does not exist): the window and
// the web answer say what is wrong, as the one-shot program does (tests/cli/golden.txt).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"
#include "text/EscapeHtml.h"
#include "text/QueryString.h"
#include "weblink/CalculationAnswers.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// One entry with the exact message expected for it. The window test and the web test both read the
// same rows, so the two ways of answering cannot drift apart in wording.
struct Row {
  const char* entry;
  const char* message;
};

// A message quotes only the part at fault, as 1,5 out of 1+1,5. The advice depends on the name:
// H2O is pointed to MW, while Q gets no such hint.
constexpr Row kRows[] = {
    {"H2O*2", "H2O is not a number: for its molar mass write MW(H2O)"},
    {"CO2*2", "CO2 is not a number: for its molar mass write MW(CO2)"},
    {"H2O/2", "H2O is not a number: for its molar mass write MW(H2O)"},
    {"Q*2", "Q is not a number"},
    {"CuSO4*5H2O", "CuSO4 is not a number: for the hydrate write MW(CuSO4.5H2O)"},
    {"MW()", "MW() holds no formula"},
    {"MW", "MW is not a number"},
    {"HM", "HM is not a number"},
    {"1,5", "1,5: write the decimal point as '.'"},
    {"3,0*2", "3,0: write the decimal point as '.'"},
    {"2,5*2", "2,5: write the decimal point as '.'"},
    {"1+1,5", "1,5: write the decimal point as '.'"},
    {"M0", "memory 0 does not exist"},
    {"M1001", "memory 1001 does not exist"},
};

// The entry as a form sends it.
std::string FormEncoded(std::string_view text) {
  // Only these five characters are escaped, since they have a meaning of their own in a query;
  // others, spaces included, pass unchanged. For '+', code 0x2B, the high half gives 2 and the low
  // half 11, so 1+1,5 becomes 1%2B1,5.
  std::string encoded;
  for (char c : text) {
    if (c == '+' || c == '%' || c == '&' || c == '=' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      encoded += '%';
      encoded += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
      encoded += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

// GoogleTest builds a new fixture object for each row, so memories, messages and clipboard start
// fresh and no row sees what another left.
class NoSilentWrongAnswers : public testing::TestWithParam<Row> {
 protected:
  testing_support::SessionFixture fixture{testing_support::ShippedDatabaseText()};
};

TEST_P(NoSilentWrongAnswers, TheWindowSaysWhatIsWrongAndStoresNothing) {
  const Row& row = GetParam();
  const RunResult& result = fixture.Run(row.entry);
  ASSERT_TRUE(result.failure) << row.entry;
  EXPECT_THAT(fixture.platform.MessageTexts(), ElementsAre(row.message));
  EXPECT_TRUE(fixture.MemoryLines().empty()) << row.entry;
  EXPECT_EQ(fixture.platform.clipboard, "") << row.entry;
}

TEST_P(NoSilentWrongAnswers, TheWebAnswerSaysItInItsErrorField) {
  const Row& row = GetParam();
  CalculationAnswers answers(fixture.session->calculator, "");
  // The answer carries its message in escaped form, so the expected text has to go through the
  // same escaping before the comparison.
  const std::string message = EscapeForTemplate(row.message);
  const std::string fields =
      DecodeQueryString("0 GET /calc?CALC=" + FormEncoded(row.entry) + " HTTP/1.1");
  EXPECT_THAT(answers.AnswerFields(fields), HasSubstr("err= Error: " + message + "<br>"));
}

// Each row runs through both TEST_P bodies: 14 rows make 28 tests.
INSTANTIATE_TEST_SUITE_P(Entries, NoSilentWrongAnswers, testing::ValuesIn(kRows));

TEST(NoSilentWrongAnswer, AMemoryBeyondTheCountIsNoneInTheWindowAndOnTheWeb) {
  testing_support::SessionFixture fixture(testing_support::ShippedDatabaseText());
  fixture.Run("1; 2; 3; 4");
  // Emptied after the four results, so that any text found later can only come from the M6 run.
  fixture.platform.clipboard = "";
  fixture.Run("M6");
  EXPECT_THAT(fixture.platform.MessageTexts(), ElementsAre("memory 6 does not exist"));
  EXPECT_EQ(fixture.platform.clipboard, "") << "no other memory is copied instead";
  // The web request brings its own memories: NM=4 with M1 to M4, which makes M5 the first number
  // past the end.
  CalculationAnswers answers(fixture.session->calculator, "");
  EXPECT_THAT(
      answers.AnswerFields(DecodeQueryString("0 GET /calc?CALC=M5&NM=4&M1=1&M2=2&M3=3&M4=4")),
      HasSubstr("Error: memory 5 does not exist<br>"));
}

TEST(NoSilentWrongAnswer, TheNumberThatStoodForNoValueIsANumber) {
  testing_support::SessionFixture fixture(testing_support::ShippedDatabaseText());
  fixture.Run("9.9E+99+1");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 9.90000E+99\t9.9E+99+1"));
  CalculationAnswers answers(fixture.session->calculator, "");
  // %3D decodes to '=', so the entry is X^2=-1, an equation without a real solution.
  const std::string answer = answers.AnswerFields(DecodeQueryString("0 GET /calc?CALC=X^2%3D-1"));
  EXPECT_THAT(answer, HasSubstr("Error: no solution found<br>"));
  // The zero bytes are built as one-character strings because a literal converted from a C string
  // would end at the first of them. With one right after the equals sign, the x field is empty.
  EXPECT_THAT(answer, HasSubstr(std::string(1, '\0') + "x=" + std::string(1, '\0')))
      << "no value, no x";
}

}  // namespace
}  // namespace torvane
