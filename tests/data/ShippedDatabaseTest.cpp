// The default database as installed: its elements, and every worked example in it calculates.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

std::string ShippedDatabase() {
  return testing_support::ShippedDatabaseText();
}

// One worked example: the entry called name in the section "Examples-" plus subcategory.
struct Example {
  std::string subcategory, name;
};

// Walks two nested lists. PopListItem takes the first item off the string it is given and returns
// an empty one at the end, so an empty item stops either loop. The strings are used up and must be
// local copies.
std::vector<Example> Examples(Session& session) {
  std::vector<Example> examples;
  std::string subcategories = session.lists.ExamplesKeys();
  for (std::string sub = IniAccess::PopListItem(subcategories); !sub.empty();
       sub = IniAccess::PopListItem(subcategories)) {
    // The extra NUL puts an empty item after the last name, which is the end mark of the inner
    // loop.
    std::string names = session.ini.ReadIniSection("Examples-" + sub) + '\0';
    for (std::string name = IniAccess::PopListItem(names); !name.empty();
         name = IniAccess::PopListItem(names)) {
      examples.push_back({sub, name});
    }
  }
  return examples;
}

// The count, order and masses of all 118 are checked against the file line by line with the
// molar-mass references; these pins name the edition: IUPAC 2021 with the CIAAW 2024 revisions
// (Zr, Gd, Lu) and NUBASE2020 mass numbers (Tc 97, Og 294).
TEST(ShippedDatabase, PinsTheDataEdition) {
  testing_support::SessionFixture fixture(ShippedDatabase());
  const ElementTable& elements = fixture.session->elements;
  // One-letter symbols are padded with a blank to two characters, the form in which they are
  // looked up.
  const struct {
    const char* symbol;
    int z;
    double weight;
  } samples[] = {{"H ", 1, 1.008},   {"C ", 6, 12.011},  {"O ", 8, 15.999}, {"Cl", 17, 35.45},
                 {"Fe", 26, 55.845}, {"Zr", 40, 91.222}, {"Tc", 43, 97},    {"Gd", 64, 157.25},
                 {"Lu", 71, 174.97}, {"U ", 92, 238.03}, {"Og", 118, 294}};
  for (const auto& s : samples) {
    EXPECT_EQ(elements.ElementNumber(s.symbol), s.z) << s.symbol;
    EXPECT_DOUBLE_EQ(elements.AtomicWeight(s.z), s.weight) << s.symbol;
  }
}

// The measured constants are CODATA 2022; the exact ones (NA, R, F ...) are the same in every
// edition since 2019, so only the measured ones tell the edition apart.
TEST(ShippedDatabase, PinsTheConstantsEdition) {
  const struct {
    const char* name;
    double value;
  } codata2022[] = {
      {"ME", 9.1093837139E-31},   {"MP", 1.67262192595E-27},  {"MN", 1.67492750056E-27},
      {"U", 1.66053906892E-27},   {"ALPHA", 0.0072973525643}, {"A0", 5.29177210544E-11},
      {"EH", 4.359744722206E-18}, {"RINF", 10973731.568157},  {"RY", 2.179872361103E-18},
      {"EPS0", 8.8541878188E-12}, {"MU0", 1.25663706127E-6},  {"KE", 8.9875517862E9},
      {"G", 6.6743E-11},          {"NA", 6.02214076E23}};
  for (const auto& constant : codata2022) {
    testing_support::SessionFixture fixture(ShippedDatabase());
    const RunResult outcome = fixture.Run(std::string("<") + constant.name + ">");
    ASSERT_FALSE(outcome.Failed()) << constant.name;
    const Memories& memories = fixture.session->state.memories;
    EXPECT_DOUBLE_EQ(memories.Value(memories.MemoryCount()), constant.value) << constant.name;
  }
}

TEST(ShippedDatabase, EveryExampleCalculates) {
  testing_support::SessionFixture listing(ShippedDatabase());
  const auto examples = Examples(*listing.session);
  EXPECT_GE(examples.size(), 30u);
  for (const auto& example : examples) {
    testing_support::SessionFixture fixture(ShippedDatabase());
    Session& session = *fixture.session;
    session.state.flags.BatchMode = true;  // as from the command line: equations without a window
    const std::string entry =
        session.ini.ReadIniValue("Examples", example.subcategory, example.name);
    ASSERT_FALSE(entry.empty()) << example.name;
    const RunResult outcome = fixture.Run(entry);
    EXPECT_FALSE(outcome.failure.has_value() || outcome.skippedStatement || outcome.equationFailed)
        << example.name << ": " << entry << " -> " << outcome.report;
    EXPECT_TRUE(fixture.platform.messages.empty()) << example.name;
    EXPECT_FALSE(fixture.MemoryLines().empty()) << example.name;
  }
}

TEST(ShippedDatabase, WorkedExamplesGiveTheirStatedResults) {
  const struct {
    const char* entry;
    double result;
    double tolerance;
  } cases[] = {
      {"CuSO4.5H2O", 249.68, 0.005},
      {"10.0/MW(CaCO3); X*MW(CaO)", 5.603, 0.0005},
      {"WT%(Fe,Fe2O3)*1000/100", 699.4, 0.05},
      {"NaOAc.3H2O", 136.08, 0.005},
      {"X^2=1.8E-10", 1.342E-5, 0.0005E-5},
      {"(2*X)^2/(0.10-X)=4.6E-3", 0.01016, 0.000005},
      {"2*X/(1.00-X)=SQRT(50.5)", 0.7804, 0.00005},
      {"X^2/(0.10-X)=1.8E-5; pH(X)", 2.875, 0.0005},
      {"4.76+LOG(X)=5.00", 1.738, 0.0005},
      {"2.0*10.0=0.50*<RATM>*X", 487.5, 0.05},
      {"<H>*<C>/500E-9", 3.973E-19, 0.0005E-19},
      {"1.10-<NERNST>/2*LOG(0.010/1.0)", 1.159, 0.0005},
  };
  for (const auto& c : cases) {
    testing_support::SessionFixture fixture(ShippedDatabase());
    fixture.session->state.flags.BatchMode = true;
    fixture.Run(c.entry);
    const Memories& memories = fixture.session->state.memories;
    EXPECT_NEAR(memories.Value(memories.MemoryCount()), c.result, c.tolerance) << c.entry;
  }
}

TEST(ShippedDatabase, RadicalsFollowTheirChoice) {
  testing_support::SessionFixture fixture(ShippedDatabase());
  Session& session = *fixture.session;
  fixture.Run("AcOH");  // acetic acid, with the acetyl radical
  EXPECT_NEAR(session.state.memories.Value(1), 2 * 12.011 + 4 * 1.008 + 2 * 15.999, 1e-9);
  fixture.Run("Pr2O3");  // praseodymium stays an element
  EXPECT_NEAR(session.state.memories.Value(2), 2 * 140.91 + 3 * 15.999, 1e-9);
  session.options.ExpandRadicals = false;
  fixture.Run("AcCl3");
  EXPECT_NEAR(session.state.memories.Value(3), 227 + 3 * 35.45, 1e-9);
}

}  // namespace
}  // namespace torvane
