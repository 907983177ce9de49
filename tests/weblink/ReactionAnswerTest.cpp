// A reaction on the web page: what the answer of a request with a REACTION field shows (the
// balance, the table with its amounts, the problems), what Balance and To memories do to the
// memories the page sends, and that nothing a visitor sends becomes markup.

#include "weblink/ReactionAnswer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"
#include "text/QueryString.h"
#include "weblink/CalculationAnswers.h"

namespace torvane {
namespace {

using testing::HasSubstr;
using testing::Not;

using Form = std::vector<std::pair<std::string, std::string>>;

// The form as a browser encodes it.
std::string Encoded(const Form& form) {
  // Names are encoded like values, so AMOUNT:Fe is sent as AMOUNT%3AFe, and a "+" or "&" inside a
  // reaction cannot be taken for a space or for the end of a field.
  std::string query;
  const auto add = [&query](const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    for (const char c : text) {
      // Where char is signed, the UTF-8 bytes of a subscript digit are negative: isalnum is
      // undefined for them, and the shift below would index before the start of kHex.
      const auto byte = static_cast<unsigned char>(c);
      if (std::isalnum(byte) || c == '.' || c == '-' || c == '_') {
        query += c;
      } else if (c == ' ') {
        query += '+';
      } else {
        // The high four bits pick the first digit and the low four the second: "=" is 0x3D and
        // becomes %3D.
        query += {'%', kHex[byte >> 4], kHex[byte & 15]};
      }
    }
  };
  for (const auto& [name, value] : form) {
    // Every pair adds at least its "=", so an empty query means that this is the first pair, even
    // if its name and value are empty.
    if (!query.empty()) query += '&';
    add(name);
    query += '=';
    add(value);
  }
  return query;
}

// AnswerFields returns its fields as one text in the form of a query string, so the reader for
// requests also takes single fields out of an answer.
std::string Field(const std::string& answer, const char* name) {
  return GetQueryValue(answer, name);
}

// The balanced reaction as the page reads it, without the spans that keep its terms whole.
std::string ShownText(std::string markup) {
  // Only these two tags are removed. Escaped characters stay, which is why the case typed with an
  // arrow expects "-&gt;" in its reaction.
  for (const std::string tag : {"<span class=\"term\">", "</span>"}) {
    // The search resumes at the same position because erase pulls the following text back to it;
    // moving on by the tag's length could skip a tag that follows at once.
    for (std::size_t at = markup.find(tag); at != std::string::npos; at = markup.find(tag, at))
      markup.erase(at, tag.size());
  }
  return markup;
}

class ReactionAnswerTest : public testing::Test {
 protected:
  // The expected figures rest on the atomic masses in this database text: 2 * 55.845 + 3 * 15.999
  // gives the 159.687 of Fe2O3. A changed mass there changes the numbers below.
  ReactionAnswerTest() : fixture(testing_support::ShippedDatabaseText()) {}

  // The fields are wrapped in a request line, so a test passes through the same decoding as a
  // request. The result is the separate fields; tests of the finished page call Answer instead.
  std::string Ask(const Form& form) {
    return answers.AnswerFields(DecodeQueryString("0 GET /calc?" + Encoded(form) + " HTTP/1.1"));
  }

  // Must be declared before answers, whose initializer takes the calculator out of this fixture's
  // session. Members are built in order of declaration and destroyed in reverse.
  testing_support::SessionFixture fixture;
  CalculationAnswers answers{fixture.session->calculator,
                             std::string(TORVANE_SOURCE_DIR) + "/data/torvane.ht_"};
};

const std::string kIron = "Fe + O2 = Fe2O3";

// The members from tableLacks on have defaults, so a case can stop after tableHolds. To set a
// later one, the case has to fill in those between, as the limiting one does with {} and "".
struct ReactionCase {
  const char* what;
  Form form;
  std::string reaction;  // the balanced reaction shown
  std::string problem;   // rerr
  std::vector<std::string> tableHolds;
  std::vector<std::string> tableLacks = {};
  std::string note = "";
  std::string limiting = "";
  int memories = 0;
};

TEST_F(ReactionAnswerTest, TheAnswerShowsTheBalanceTheTableAndWhatIsWrong) {
  // The amounts can be followed by hand. 10 g Fe is 10 / 55.845 = 0.179067 mol, which gives 2/4 as
  // much Fe2O3, 0.0895335 mol or 14.2973 g. With 0.1 mol O2 beside it, the oxygen runs out first:
  // 0.1 / 3 is less than 0.179067 / 4. It uses up 0.1 * 4/3 mol Fe, or 7.446 g, and 2.554 g is
  // left over. For 1 mol H2O, 1 mol H2 is needed, which is 2.016 g.
  const ReactionCase cases[] = {
      {"a reaction alone",
       {{"REACTION", kIron}},
       "4 Fe + 3 O2 = 2 Fe2O3",
       "",
       {"<th scope=\"col\">Molar mass (g/mol)</th>",
        "<tr class=\"product\"><th scope=\"row\" data-label=\"Species\">Fe2O3</th>",
        "<td data-label=\"Coefficient\">2</td><td data-label=\"Molar mass (g/mol)\">159.687</td>",
        "name=\"AMOUNT:Fe\" value=\"\""},
       {"To memories"}},
      {"an amount gives the others, and its species can be kept",
       {{"REACTION", kIron}, {"AMOUNT:Fe", "10"}},
       "4 Fe + 3 O2 = 2 Fe2O3",
       "",
       {"name=\"AMOUNT:Fe\" value=\"10 g\"", "<td data-label=\"Mass (g)\">14.2973</td>",
        "name=\"KEEP\" value=\"Fe2O3\""}},
      {"two reactants: the limiting one",
       {{"REACTION", kIron}, {"AMOUNT:Fe", "10"}, {"AMOUNT:O2", "0.1 mol"}},
       "4 Fe + 3 O2 = 2 Fe2O3",
       "",
       {"<tr class=\"reactant limiting\"><th scope=\"row\" data-label=\"Species\">O2</th>",
        "<td data-label=\"Left over (g)\">2.554</td>"},
       {},
       "",
       "Limiting reactant: O2"},
      {"an amount of a species the reaction no longer holds is dropped",
       {{"REACTION", "Fe + O2 = Fe3O4"}, {"AMOUNT:Fe2O3", "5 g"}, {"AMOUNT:Fe", "5 g"}},
       "3 Fe + 2 O2 = Fe3O4",
       "",
       {"name=\"AMOUNT:Fe\" value=\"5 g\"", "name=\"AMOUNT:Fe3O4\" value=\"\""},
       {"Fe2O3"}},
      {"a species named as a student types it, the first amount for it counting",
       {{"REACTION", "H2 + O2 -> H2O"}, {"AMOUNT: H\xE2\x82\x82O", "1 mol"}, {"AMOUNT:H2O", "9"}},
       "2 H2 + O2 -&gt; 2 H2O",  // shown in the page: its arrow escaped
       "",
       {"name=\"AMOUNT:H2O\" value=\"1 mol\"", "<td data-label=\"Mass (g)\">2.016</td>"}},
      {"an amount that is none",
       {{"REACTION", kIron}, {"AMOUNT:O2", "lots"}},
       "4 Fe + 3 O2 = 2 Fe2O3",
       "An amount is a number with g, mg, kg, mol or mmol: lots is none.",
       {"name=\"AMOUNT:O2\" value=\"lots\""},
       {"To memories"}},
      {"an unknown element",
       {{"REACTION", "Fe + Xy = FeXy"}},
       "",
       "Atomic number for Xy not found.",
       {}},
      {"two independent balances",
       {{"REACTION", "H2 + O2 = H2O + H2O2"}},
       "3 H2 + 2 O2 = 2 H2O + H2O2",
       "",
       {"H2O2"},
       {},
       "This reaction has 2 independent balances; this is one of them."},
      {"Balance with nothing typed",
       {{"REACTION", ""}, {"BALANCE", "Balance"}},
       "",
       "Type a reaction, such as Fe + O2 = Fe2O3.",
       {}},
      {"an empty reaction field beside a calculation",
       {{"CALC", "1+1"}, {"REACTION", ""}},
       "",
       "",
       {},
       {},
       "",
       "",
       1},
      {"To memories without an amount",
       {{"REACTION", kIron}, {"KEEP", "Fe2O3"}},
       "4 Fe + 3 O2 = 2 Fe2O3",
       "Fill in an amount first: the moles and grams of Fe2O3 are not known yet.",
       {"Fe2O3"}},
      {"To memories of no species of the reaction",
       {{"REACTION", kIron}, {"AMOUNT:Fe", "10"}, {"KEEP", "Cu"}},
       "4 Fe + 3 O2 = 2 Fe2O3",
       "Cu is not a species of 4 Fe + 3 O2 = 2 Fe2O3.",
       {"14.2973"}},
  };
  for (const ReactionCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string answer = Ask(c.form);
    EXPECT_EQ(ShownText(Field(answer, "reaction")), c.reaction);
    EXPECT_EQ(Field(answer, "rerr"), c.problem);
    EXPECT_EQ(Field(answer, "rnote"), c.note);
    EXPECT_EQ(Field(answer, "rlimit"), c.limiting);
    const std::string table = Field(answer, "rtable");
    // A wrong amount or an unknown species in KEEP still leaves the balance and its table, with
    // the problem shown beside them. Only a reaction that gives no balance leaves both empty.
    EXPECT_EQ(table.empty(), c.reaction.empty()) << "a table exactly when there is a balance";
    for (const std::string& part : c.tableHolds)
      EXPECT_THAT(table, HasSubstr(part));
    for (const std::string& part : c.tableLacks)
      EXPECT_THAT(table, Not(HasSubstr(part)));
    EXPECT_EQ(Field(answer, "nmem"), std::to_string(c.memories));
    // No case here succeeds in keeping a species. The two that send KEEP get their message in
    // rerr, and their memory count stays 0.
    EXPECT_EQ(Field(answer, "rkept"), "");
  }
}

// Aluminium is limiting: 1 mol Al uses 0.5 mol Fe2O3, or 79.8435 g, and leaves 20.1565 g of the
// 100 g. Amounts come back in a uniform form, "100g" as "100 g" and "1.0 mol" as "1 mol". Empty
// cells keep their tabs, so each species row has the eight columns of the heading.
TEST_F(ReactionAnswerTest, TheTableCopiesAsTheWindowCopiesIt) {
  const std::string answer = Ask({{"REACTION", "Fe2O3 + Al = Al2O3 + Fe"},
                                  {"AMOUNT:Fe2O3", "100g"},
                                  {"AMOUNT:Al", "1.0 mol"}});
  EXPECT_EQ(Field(answer, "rtsv"),
            "Fe2O3 + 2 Al = Al2O3 + 2 Fe\n"
            "Species\tSide\tCoefficient\tMolar mass (g/mol)\tAmount\tMoles (mol)\tMass (g)\t"
            "Left over (g)\n"
            "Fe2O3\treactant\t1\t159.687\t100 g\t0.5\t79.8435\t20.1565\n"
            "Al\treactant\t2\t26.982\t1 mol\t1\t26.982\t0\n"
            "Al2O3\tproduct\t1\t101.961\t\t0.5\t50.9805\t\n"
            "Fe\tproduct\t2\t55.845\t\t1\t55.845\t\n"
            "Limiting reactant: Al\n");
  // Carbon demands equal coefficients and oxygen demands twice as much CO as CO2, so only zeros
  // would balance this.
  EXPECT_EQ(Field(Ask({{"REACTION", "CO2 = CO"}}), "rtsv"), "") << "nothing to copy";
}

// The same memory and entry line are sent three times: with Balance, with the button fields but no
// reaction, and with a reaction but no button. Only the first leaves the entry line uncalculated.
TEST_F(ReactionAnswerTest, BalanceCalculatesNothingAndCalculateKeepsTheReaction) {
  const Form memory = {{"NM", "1"}, {"M1", "5"}, {"N1", "5"}, {"CALC", "M1*3"}};
  Form balance = memory;
  balance.insert(balance.end(), {{"REACTION", kIron}, {"BALANCE", "Balance"}});
  std::string answer = Ask(balance);
  EXPECT_EQ(Field(answer, "nmem"), "1") << "the entry line is not calculated again";
  EXPECT_EQ(Field(answer, "scalc"), "M1*3") << "but kept";
  EXPECT_EQ(Field(answer, "reaction"),
            "<span class=\"term\">4 Fe</span> + <span class=\"term\">3 O2</span> = "
            "<span class=\"term\">2 Fe2O3</span>")
      << "each coefficient kept with its species";

  Form withoutReaction = memory;
  withoutReaction.insert(withoutReaction.end(), {{"BALANCE", "1"}, {"KEEP", "Fe"}});
  EXPECT_EQ(Field(Ask(withoutReaction), "nmem"), "2")
      << "fields of the same names beside no reaction leave a calculation as it was";

  Form calculate = memory;
  calculate.insert(calculate.end(), {{"REACTION", kIron}, {"AMOUNT:Fe", "10 g"}});
  answer = Ask(calculate);
  EXPECT_EQ(Field(answer, "nmem"), "2");
  // M1*3 with the 5 sent as M1 gives 15, which becomes the second memory.
  EXPECT_THAT(Field(answer, "smem"), HasSubstr("name=\"M2\" value=\"15.0000\""));
  EXPECT_THAT(Field(answer, "rtable"), HasSubstr("14.2973")) << "the reaction stays on the page";
}

TEST_F(ReactionAnswerTest, ToMemoriesAddsTheMolesAndGramsAfterTheMemoriesSentAndXGoesOn) {
  const std::string answer = Ask({{"NM", "1"},
                                  {"M1", "5"},
                                  {"N1", "5"},
                                  {"x", "5"},
                                  {"CALC", "M1*2"},
                                  {"REACTION", kIron},
                                  {"AMOUNT:Fe", "10 g"},
                                  {"KEEP", "Fe2O3"}});
  // One memory was sent and KEEP adds two, the moles as number 2 and the grams as number 3. Had
  // M1*2 been calculated as well, there would be four.
  EXPECT_EQ(Field(answer, "nmem"), "3") << "M1*2 is not calculated";
  EXPECT_EQ(Field(answer, "rkept"), "The moles and grams of Fe2O3 are now memories.");
  EXPECT_EQ(Field(answer, "rerr"), "");
  const std::string smem = Field(answer, "smem");
  EXPECT_THAT(smem, HasSubstr("name=\"M3\" value=\"14.2973\""));
  // The text before the bar is the whole calculation from the amount typed, and the text after it
  // names the unit and species. The moles in N2 use the same formula without the last molar mass.
  EXPECT_THAT(smem, HasSubstr("name=\"N3\" value=\"10/MW(Fe)*2/4*MW(Fe2O3) | g Fe2O3\""));
  EXPECT_THAT(smem, HasSubstr("name=\"M2\" value=\"0.0895335\""));
  EXPECT_THAT(smem, HasSubstr("name=\"N2\" value=\"10/MW(Fe)*2/4 | mol Fe2O3\""));
  EXPECT_THAT(smem, HasSubstr("name=\"M1\" value=\"5.00000\""));
  const double grams = 10 / 55.845 * 2 / 4 * 159.687;
  // The tolerance is far finer than the six digits shown in M3, so a value of X taken from the
  // rounded 14.2973 would fail.
  EXPECT_NEAR(std::strtod(Field(answer, "x").c_str(), nullptr), grams, 1e-9) << "the grams are X";
  EXPECT_THAT(Field(answer, "vmem"), HasSubstr("name=\"V3\" value=\"14.297340854"));

  // The next calculation goes on from there, with X and with the memory's full value.
  const std::string next = Ask({{"x", Field(answer, "x")}, {"CALC", "X*2"}});
  // This number tells the full value from the rounded one: 14.297340854 * 2 shows as 28.5947,
  // whereas 14.2973 * 2 would show as 28.5946.
  EXPECT_THAT(Field(next, "smem"), HasSubstr("value=\"28.5947\""));
}

// Texts a visitor sends, each in one of the places it comes back: the reaction field, a problem
// naming a species, an amount cell, a problem naming an amount, the species To memories names.
TEST_F(ReactionAnswerTest, MarkupSentInAReactionRequestComesBackAsText) {
  // The opening quote and angle bracket would end an attribute value and its tag, and the closing
  // apostrophe would end a value in single quotes, so one text tries each of these characters.
  const std::string payload = "\"><img/src=x/onerror=alert(1)>'";
  const Form forms[] = {
      {{"REACTION", payload + " = Fe"}},
      {{"REACTION", kIron}, {"AMOUNT:Fe", payload}},
      {{"REACTION", kIron}, {"AMOUNT:Fe", "1"}, {"KEEP", payload}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.back().second);
    // The finished page is searched, not the separate fields, so the check covers the text
    // wherever the page puts it.
    const std::string page = answers.Answer(DecodeQueryString("0 GET /calc?" + Encoded(form)));
    EXPECT_THAT(page, Not(HasSubstr("<img")));
    // The absence of the tag alone would also hold if the text had been dropped; this demands that
    // it is still there in escaped form.
    EXPECT_THAT(page, HasSubstr("&quot;&gt;&lt;img/src=x/onerror=alert(1)&gt;&#39;"))
        << "shown, as text";
  }
}

// The shipped answer page: every field of the reaction has its place, with or without one.
TEST_F(ReactionAnswerTest, TheShippedAnswerPageFillsEveryReactionField) {
  const std::string kept = answers.Answer(DecodeQueryString(
      "0 GET /calc?" +
      Encoded({{"REACTION", kIron}, {"AMOUNT:Fe", "10 g"}, {"KEEP", "Fe2O3"}, {"CALC", "1"}})));
  EXPECT_THAT(kept, Not(HasSubstr("%%")));
  EXPECT_THAT(kept, HasSubstr("name=\"REACTION\" value=\"Fe + O2 = Fe2O3\""));
  EXPECT_THAT(kept, HasSubstr("\"balanced\"><span class=\"term\">4 Fe</span> + "));
  EXPECT_THAT(kept, HasSubstr("<table class=\"rtable\">"));
  EXPECT_THAT(kept, HasSubstr(">The moles and grams of Fe2O3 are now memories.<"));
  // The copy text begins with the plain reaction, without the term spans, and its line breaks and
  // tabs must reach the page unchanged.
  EXPECT_THAT(kept, HasSubstr("4 Fe + 3 O2 = 2 Fe2O3\nSpecies\tSide"));

  // The plus sign is written as %2B because a bare "+" in a query stands for a space.
  const std::string plain = answers.Answer(DecodeQueryString("0 GET /calc?CALC=1%2B1"));
  EXPECT_THAT(plain, Not(HasSubstr("%%")));
  EXPECT_THAT(plain, HasSubstr("name=\"REACTION\" value=\"\""));
  EXPECT_THAT(plain, Not(HasSubstr("<table")));
}

}  // namespace
}  // namespace torvane
