/*
 * Checks how a statement is classified and rewritten before evaluation: molar mass and percentage
 * requests become references to memories, and constants in angle brackets become memories or
 * inserted text. Prepare drives a preparer directly on the fixture's session, and RecordedEvents
 * stores the memories that the rewritten text points to. fixture.Run instead takes a whole entry
 * line through to its results. Both routes share the session state, so the memory numbers a test
 * expects depend on the calls made before in that test.
 */
#include "calculation/StatementPreparer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/CalculationFailure.h"
#include "support/DatabaseFixture.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing_support::DatabaseFixture;

// What preparation hands on: memories are stored as a run would, constants not found are kept.
class RecordedEvents : public StatementEvents {
 public:
  explicit RecordedEvents(CalculatorState& state) : state_(state) {}
  void StoreMemory(double value, std::string_view formula) override {
    state_.memories.Add(value, formula, state_.digits.Shown());
  }
  void ConstantNotFound(std::string_view name) override { notFound.emplace_back(name); }

  std::vector<std::string> notFound;

 private:
  CalculatorState& state_;
};

class StatementPreparerTest : public testing::Test {
 protected:
  Session& session() { return *fixture.session; }

  // The kind and prepared text of one statement, without running it.
  std::pair<EntryKind, std::string> Prepare(const std::string& statement) {
    // StatementText holds the statement as written and comes back unchanged, while ExpressionText
    // is the working copy that preparation rewrites in place; both start from the same text.
    session().state.statement.StatementText = statement;
    session().state.io.ExpressionText = statement;
    preparer.PrepareStatement();
    return {session().state.statement.Kind, session().state.io.ExpressionText};
  }

  // Must stay the first member: events and preparer are built from its session, so it has to be
  // constructed before them and destroyed after them.
  DatabaseFixture fixture;
  RecordedEvents events{fixture.State()};
  StatementPreparer preparer{fixture.State(), session().constants, session().calculator.Formulas(),
                             events};
};

TEST_F(StatementPreparerTest, Kinds) {
  // A bare M, or M or m with digits only, names a memory, but M1x does not. Function names count
  // only in the right case: pH(3) and LOG(100) are calculations, while PH(3) and Log(100) are read
  // as formulas.
  const struct {
    const char* statement;
    EntryKind kind;
  } cases[] = {
      {"M12", EntryKind::Mem},      {"m3", EntryKind::Mem},        {"M", EntryKind::Mem},
      {"M1x", EntryKind::Calc},     {"MW", EntryKind::Calc},       {"", EntryKind::Form},
      {"H2O", EntryKind::Form},     {"LOG(100)", EntryKind::Calc}, {"pH(3)", EntryKind::Calc},
      {"PH(3)", EntryKind::Form},   {"Log(100)", EntryKind::Form}, {"2X", EntryKind::Calc},
      {"X=2", EntryKind::Calc},     {"1+2", EntryKind::Calc},      {"50%", EntryKind::Calc},
      {"Sqrt(4)", EntryKind::Form}, {"SQRT(4)", EntryKind::Calc},  {"exp(1)", EntryKind::Calc},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Prepare(c.statement).first, c.kind) << c.statement;
  }
}

TEST_F(StatementPreparerTest, MolarMassRequestBecomesAMemoryReference) {
  const auto [kind, text] = Prepare("MW(H2O)");
  EXPECT_EQ(kind, EntryKind::Calc);
  // MW(H2O) has seven characters, so M 1 is filled with four blanks to the same width. Without
  // them the 3 in the later case would touch the 1.
  EXPECT_EQ(text, "M 1    ");
  EXPECT_EQ(session().state.memories.Formula(1), "MW(H2O)");
  EXPECT_DOUBLE_EQ(session().state.memories.Value(1), 18.015);
  EXPECT_EQ(session().state.statement.StatementText, "MW(H2O)") << "restored at the end";
  EXPECT_EQ(session().state.statement.LastPreparedMemory, 1);
  EXPECT_EQ(Prepare("2*mw(H2O)3").second, "2*M 1    3") << "reused; a digit after stays apart";
  EXPECT_EQ(session().state.memories.MemoryCount(), 1);
}

TEST_F(StatementPreparerTest, ALoneMolarMassIsStoredOnce) {
  fixture.Run("MW(H2O)");
  fixture.Run("2*MW(H2O)");
  // The first line's result is memory 1 itself, so no second copy is added. The other line reuses
  // it and adds only its own result, 2 * 18.015 = 36.03.
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 18.015\tMW(H2O)", "M2: 36.03\t2*MW(H2O)"));
}

TEST_F(StatementPreparerTest, PercentRequests) {
  fixture.Run("MOL%(C,CH4)");
  // A bare % means a weight percentage and the prefix is stored as wt in either case, so these
  // three lines name one memory.
  fixture.Run("WT%(C,CH4)");
  fixture.Run("%(C,CH4)");
  fixture.Run("wt%(C,CH4)");
  const double carbonShare = 100 * 12.011 / (12.011 + 4 * 1.008);
  const auto lines = fixture.MemoryLines();
  ASSERT_EQ(lines.size(), 2u) << "the later weight percentages reuse the first";
  EXPECT_EQ(lines[0], "M1: 20\tmol%(C,CH4)");
  EXPECT_EQ(lines[1].substr(0, 4), "M2: ");
  EXPECT_DOUBLE_EQ(session().state.memories.Value(2), carbonShare);
  EXPECT_EQ(session().state.memories.Formula(2), "wt%(C,CH4)");
}

TEST_F(StatementPreparerTest, PercentOfEveryElement) {
  const auto [kind, text] = Prepare("MOL%(CH4)");
  // With no element named, preparation stores one percentage for each element in the order of the
  // formula, here 20 for C and 80 for H. Done means that nothing is left to evaluate.
  EXPECT_EQ(kind, EntryKind::Done);
  EXPECT_EQ(session().state.memories.Formula(1), "mol%(C,CH4)");
  EXPECT_EQ(session().state.memories.Formula(2), "mol%(H,CH4)");
  EXPECT_DOUBLE_EQ(session().state.memories.Value(2), 80);
  fixture.Run("WT%(H2O)");
  EXPECT_EQ(session().state.memories.Formula(3), "wt%(H,H2O)");
  EXPECT_EQ(session().state.memories.Formula(4), "wt%(O,H2O)");
  EXPECT_EQ(session().state.memories.MemoryCount(), 4) << "nothing evaluated after the percentages";
}

TEST_F(StatementPreparerTest, SymbolCaseInPercentRequests) {
  fixture.Run("mol%(na,NaCl)");
  fixture.Run("mol%(NA,NaCl)");
  EXPECT_DOUBLE_EQ(session().state.memories.Value(1), 50);
  // The unknown symbol does not fail; its share of 0 still takes memory 2. The next line puts the
  // chlorine share, 50, in memory 3 and its double in memory 4.
  EXPECT_EQ(session().state.memories.Value(2), 0) << "NA is no element symbol";
  fixture.Run("MOL%(Cl,NaCl)*2");
  EXPECT_DOUBLE_EQ(session().state.memories.Value(4), 100);
}

TEST_F(StatementPreparerTest, CountingAtomsEndsWithTheRequestEvenWhenItFails) {
  fixture.Run("MOL%(C,CH4Q)");
  EXPECT_FALSE(session().calculator.Formulas().CountAtomsMode);
  fixture.Run("CH4");
  // The first line fails while atoms are being counted. Had the mode stayed on, CH4 would now give
  // its 5 atoms instead of the mass 12.011 + 4 * 1.008 = 16.043.
  EXPECT_DOUBLE_EQ(session().state.memories.Value(session().state.memories.MemoryCount()), 16.043);
}

TEST_F(StatementPreparerTest, UnclosedRequest) {
  fixture.Run("<HALF>");
  EXPECT_THAT(fixture.platform.MessageTexts(), ElementsAre("unclosed parentheses"));
}

TEST_F(StatementPreparerTest, NumericConstantsBecomeMemories) {
  const auto [kind, text] = Prepare("<NA>*2/<na>");
  EXPECT_EQ(kind, EntryKind::Calc);
  EXPECT_EQ(text, " (M1)*2/ (M1)");
  EXPECT_EQ(session().state.memories.Formula(1), "<NA>");
  EXPECT_EQ(session().state.memories.MemoryCount(), 1) << "stored once";
  // Once a memory, its value is inserted as text; the lone E then makes the formula a calculation.
  fixture.Run("<NA>*3");
  EXPECT_EQ(session().state.io.ExpressionInput, " ( 6.02214076E+23)*3");
  EXPECT_DOUBLE_EQ(session().state.memories.Value(2), 3 * 6.02214076E23);
}

TEST_F(StatementPreparerTest, TextConstantsAreInsertedInParentheses) {
  // The parentheses keep the constant's text together: 2*(2+3) is 10, as the run below expects,
  // where a bare insertion would give 2*2+3 = 7.
  EXPECT_EQ(Prepare("2*<SUM>").second, "2* (2+3)");
  fixture.Run("2*<sum>");
  EXPECT_EQ(session().state.memories.Value(1), 10);
  fixture.Run("<TWICE>");
  EXPECT_DOUBLE_EQ(session().state.memories.Value(session().state.memories.MemoryCount()),
                   2 * 3.14159265358979);
}

TEST_F(StatementPreparerTest, UnresolvedConstantSkipsOnlyItsStatement) {
  const RunResult outcome = fixture.Run("1+1; <Q>+1; 3");
  EXPECT_TRUE(outcome.skippedStatement);
  EXPECT_FALSE(outcome.failure);
  EXPECT_THAT(fixture.platform.MessageTexts(), ElementsAre("constant <Q> not found"));
  EXPECT_EQ(fixture.platform.messages[0].icon, MessageIcon::None);
  // The skipped statement leaves no memory. The whole line gets one of its own at the end, with
  // the value of its last statement, which is why 3 appears twice.
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1", "M2: 3\t3", "M3: 3\t1+1; <Q>+1; 3"));
}

// Without a message box a request's answer must still tell of the skipped statement.
TEST_F(StatementPreparerTest, InQuietModeAnUnresolvedConstantIsTheRunsReport) {
  session().state.flags.QuietMode = true;
  const RunResult outcome = fixture.Run("1+1; <Q>+1; <R>; 3");
  EXPECT_TRUE(outcome.skippedStatement);
  EXPECT_TRUE(fixture.platform.messages.empty());
  EXPECT_EQ(outcome.report, "constant <Q> not found") << "the later 3 made it the first skipped";
  EXPECT_EQ(fixture.Run("<Q>; <Z>").report, "constant <Z> not found")
      << "no evaluation after the last one";
  EXPECT_EQ(fixture.Run("<Q>; 1/0").report, "divide error") << "the failure that ended the line";
  EXPECT_EQ(fixture.Run("2+2").report, "");
}

TEST_F(StatementPreparerTest, SelfReferringConstantsFail) {
  for (const char* line : {"<SELF>", "<LOOPA>+1"}) {
    fixture.platform.messages.clear();
    EXPECT_TRUE(fixture.Run(line).failure) << line;
    ASSERT_EQ(fixture.platform.messages.size(), 1u);
    EXPECT_THAT(fixture.platform.messages[0].text, testing::HasSubstr("refers to itself"));
  }
}

TEST_F(StatementPreparerTest, ConstantsLeavingNoFormulaLetterAreCalculated) {
  fixture.Run("<PI>; <PI>+1");
  EXPECT_THAT(fixture.MemoryLines(),
              ElementsAre("M1: 3.14159265358979\t<PI>", "M2: 4.14159265358979\t<PI>+1",
                          "M3: 4.14159265358979\t<PI>; <PI>+1"));
  EXPECT_TRUE(fixture.platform.messages.empty());
}

TEST_F(StatementPreparerTest, FunctionsOfX) {
  fixture.Run("3; <SQ(X)>");
  fixture.Run("25; <ctok(x)>");
  EXPECT_EQ(session().state.memories.Value(2), 9);
  // X is the result of the statement before, so 3 gives 9 and 25 gives 298.15. The first line
  // takes memories 1 to 3, the third for its whole text, so this function result is number 5.
  EXPECT_DOUBLE_EQ(session().state.memories.Value(5), 298.15);
  fixture.Run("<SQ(X)>=16");
  EXPECT_NEAR(session().state.io.XValue, 4, 1e-6);
}

TEST_F(StatementPreparerTest, ReplacedKindsInPercentAndMassRequestsKeepMemoriesPadded) {
  const auto [kind, text] = Prepare("1+MOL%(H,H2O)+WT%(O,H2O)");
  EXPECT_EQ(kind, EntryKind::Calc);
  EXPECT_EQ(text, "1+ M 1      +M 2      ");
}

TEST_F(StatementPreparerTest, RequestsOfOneStatementAreReplacedFromLeftToRight) {
  // The prefixes settle on "WT%(" (a "wt" before two "WT" stays in the text); the second request
  // reuses the first one's memory.
  EXPECT_EQ(Prepare("wtWTWT%(O,H2O)+WTwt%(O,H2O)*%(H,H2O)").second,
            "wtM 1      +M 1      *M 2      ");
  EXPECT_EQ(session().state.memories.Formula(1), "wt%(O,H2O)");
  EXPECT_EQ(session().state.memories.Formula(2), "wt%(H,H2O)");
  // A request inside a request's argument goes with it (the "*" makes the argument no formula).
  EXPECT_EQ(Prepare("mW(2*MW(H2O))+Mw(H2O)+mol%(H,H2O)").second,
            "M 2" + std::string(10, ' ') + "+M 3    + M 4      ");
  EXPECT_EQ(session().state.memories.Formula(3), "MW(H2O)");
}

TEST_F(StatementPreparerTest, AnUnclosedRequestLeavesTheRequestsBeforeItReplaced) {
  session().state.io.ExpressionText = "MW(H2O)*MW(CO2";
  try {
    preparer.PrepareStatement();
    ADD_FAILURE() << "an unclosed request fails";
  } catch (const CalculationFailure& failure) {
    EXPECT_EQ(failure.Kind(), Fault::UnclosedParentheses);
  }
  // Requests are replaced one at a time in the working text, so the first is already memory 1 when
  // the second turns out to have no end and stays as written.
  EXPECT_EQ(session().state.io.ExpressionText, "M 1    *MW(CO2");
}

}  // namespace
}  // namespace torvane
