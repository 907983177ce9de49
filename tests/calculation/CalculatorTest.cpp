/*
 * Feeds entry lines to the calculator and checks what comes out: memory lines, messages,
 * clipboard, caret and the result returned. A line is normalised and checked for brackets, then
 * its statements run one after another until the end or the first failure. Memories, X and the
 * digits setting live in the session's state and carry over from one Run to the next, so the order
 * of runs within a test matters. Towards the end the calculator is also run on a separate state,
 * without a window.
 */
#include "calculation/Calculator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "support/SessionFixture.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing_support::kSmallAtomicWeights;
using testing_support::SessionFixture;

class CalculatorTest : public testing::Test {
 protected:
  CalculatorTest() : fixture(kSmallAtomicWeights) {}

  Session& session() { return *fixture.session; }
  std::vector<std::string> Messages() const { return fixture.platform.MessageTexts(); }

  SessionFixture fixture;
};

// A line with a semicolon gets one more memory after those of its statements: the whole line, with
// the value of the last statement.
TEST_F(CalculatorTest, StatementsThenTheSummaryMemory) {
  fixture.Run("1+1; 2+2");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1", "M2: 4\t2+2", "M3: 4\t1+1; 2+2"));
  EXPECT_EQ(fixture.window.memoryList().ListIndex(), -1);
  EXPECT_EQ(fixture.platform.clipboard, "4");
}

// The apostrophe starts a comment that takes the rest of the line with it, semicolon included, so
// "; 5" is neither calculated nor counted. Empty statements store nothing, but their semicolons
// still bring the summary, whose text is the line without its outer blanks.
TEST_F(CalculatorTest, CommentAndEmptyStatements) {
  fixture.Run("1+1 'note; 5");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1")) << "no summary without a ';'";
  fixture.Run(" ; 3 ;; ");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1", "M2: 3\t3", "M3: 3\t; 3 ;;"));
}

// Memory 2 keeps the full double of 2/3, while the summary in memory 3 is read back from 15-digit
// text. The two differ in the last bits, so they must not be compared as equal.
TEST_F(CalculatorTest, SummaryValuePassesThroughFifteenDigits) {
  fixture.Run("1/3; 2/3");
  EXPECT_EQ(session().state.memories.Value(3), 0.666666666666667);
  EXPECT_NE(session().state.memories.Value(2), session().state.memories.Value(3));
}

// A directive alone on the line changes the setting for later runs. Behind a statement it holds
// for that run only: with 3 digits set, "2/3#2" lists 0.67 and the next 2/3 is 0.667 again.
TEST_F(CalculatorTest, DigitsDirective) {
  fixture.Run("#3");
  EXPECT_THAT(Messages(),
              ElementsAre("Future calculations will be displayed on the list and placed in the "
                          "clipboard with 3 significant digits. All results are always saved as "
                          "double precision numbers, however (15 significant digits)."));
  EXPECT_EQ(fixture.platform.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(fixture.MemoryLines().empty());
  EXPECT_EQ(fixture.window.entryLine().Text(), "");
  fixture.Run("2/3");
  fixture.Run("2/3#2");
  fixture.Run("2/3");
  EXPECT_THAT(fixture.MemoryLines(),
              ElementsAre("M1: 0.667\t2/3", "M2: 0.67\t2/3", "M3: 0.667\t2/3"));
  EXPECT_EQ(Messages().size(), 1u) << "a directive later in the line shows nothing";
}

// Only the one character after "#" counts, so "#12" means 1 digit. A missing character, a letter
// or 0 stands for all digits, stored as 0.
TEST_F(CalculatorTest, DigitsDirectiveReadsOneCharacter) {
  const struct {
    const char* line;
    const char* digitsWord;
    int digits;
  } cases[] = {
      {"#", "all", 0}, {"#12", "1", 1}, {"#x", "all", 0}, {"#0", "all", 0}, {"#9", "9", 9}};
  for (const auto& c : cases) {
    fixture.platform.messages.clear();
    fixture.Run(c.line);
    ASSERT_EQ(Messages().size(), 1u) << c.line;
    EXPECT_THAT(Messages()[0],
                testing::HasSubstr(std::string("with ") + c.digitsWord + " significant"))
        << c.line;
    EXPECT_EQ(session().state.digits.Digits(), c.digits) << c.line;
  }
}

// Everything behind the directive is dropped, "; 5" included, and as no semicolon is left there is
// no summary memory either.
TEST_F(CalculatorTest, DirectiveDropsLaterStatements) {
  fixture.Run("1+1#2; 5");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2.0\t1+1"));
  EXPECT_EQ(session().state.statement.CalculationDigits, 2);
  EXPECT_EQ(session().state.digits.Digits(), 0) << "restored after the run";
}

// Square and curly brackets become parentheses and "**" becomes "^" before anything is calculated.
// The memory and the entry line both show the normalised text, not the typed one.
TEST_F(CalculatorTest, BracketNormalisation) {
  fixture.Run("[2+3]*{4}");
  fixture.Run("2**3");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 20\t(2+3)*(4)", "M2: 8\t2^3"));
  EXPECT_EQ(fixture.window.entryLine().Text(), "2^3");
}

// The caret goes behind the first closing parenthesis without a partner, or to the end of the line
// if one is left open. In "2)+(3" that is 2, in "((1)" it is 4. Since "2**3)" becomes "2^3)", its
// caret is 4 and not 5. Constant brackets may not be nested, and a failure there carries no caret.
TEST_F(CalculatorTest, BracketChecksFailAndTheParenthesesCheckPlacesTheCaret) {
  const struct {
    const char* line;
    const char* message;
    std::optional<int> caret;  // none: the whole line is selected
  } cases[] = {
      {"(2+3", "Unmatched parentheses ()", 4},
      {"2)+(3", "Unmatched parentheses ()", 2},
      {"((1)", "Unmatched parentheses ()", 4},
      {"2**3)", "Unmatched parentheses ()", 4},  // counted in the normalised line
      {"<a<b>>", "Unmatched constant brackets <>", std::nullopt},
      {"<NA", "Unmatched constant brackets <>", std::nullopt},
      {"2>3", "Unmatched constant brackets <>", std::nullopt},
  };
  for (const auto& c : cases) {
    fixture.platform.messages.clear();
    const RunResult& result = fixture.Run(c.line);
    EXPECT_THAT(Messages(), ElementsAre(c.message)) << c.line;
    ASSERT_TRUE(result.failure) << c.line;
    EXPECT_EQ(result.failure->caret, c.caret) << c.line;
    TextBox& entry = fixture.window.entryLine();
    // Without a caret the selection starts at 0 and covers the entry text as it stands after
    // normalising.
    EXPECT_EQ(entry.SelStart(), c.caret.value_or(0)) << c.line;
    EXPECT_EQ(entry.SelLength(), c.caret ? 0 : static_cast<int>(entry.Text().size())) << c.line;
    EXPECT_TRUE(entry.HasFocus());
  }
  EXPECT_TRUE(fixture.MemoryLines().empty());
}

// Goes through the controller, which selects the line after a calculation. That step must leave
// the caret of a parentheses failure where it is.
TEST_F(CalculatorTest, OnlyTheParenthesesCheckKeepsTheCaretAfterCalculate) {
  fixture.window.entryLine().SetText("2)+(3");
  session().controller.OnCalculate();
  EXPECT_EQ(fixture.window.entryLine().SelStart(), 2);
  EXPECT_EQ(fixture.window.entryLine().SelLength(), 0);
  fixture.window.entryLine().SetText("<a<b>>");
  session().controller.OnCalculate();
  EXPECT_EQ(fixture.window.entryLine().SelStart(), 0);
  EXPECT_EQ(fixture.window.entryLine().SelLength(), 6);
}

TEST_F(CalculatorTest, OtherFailuresSelectTheWholeLine) {
  fixture.window.entryLine().SetText("1/0");
  session().controller.OnCalculate();
  EXPECT_THAT(Messages(), ElementsAre("divide error"));
  EXPECT_EQ(fixture.window.entryLine().SelStart(), 0);
  EXPECT_EQ(fixture.window.entryLine().SelLength(), 3);
}

// The third statement never runs, and a line that fails gets no summary memory.
TEST_F(CalculatorTest, AFailureEndsTheLineAndKeepsEarlierMemories) {
  const RunResult outcome = fixture.Run("1+1; 1/0; 3+3");
  EXPECT_TRUE(outcome.failure);
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1"));
  EXPECT_THAT(Messages(), ElementsAre("divide error"));
}

TEST_F(CalculatorTest, GenericFailureText) {
  fixture.Run("5)+(1");
  fixture.platform.messages.clear();
  // Inside an expression a memory number that is too high gives the generic text; "M1001" alone on
  // the line is a recall and says that the memory does not exist.
  fixture.Run("2*M1001");
  EXPECT_THAT(Messages(),
              ElementsAre("Can't evaluate this expression: memory number out of range"));
}

// The four lines take different ways out: a result, a failed calculation, a failed bracket check
// and the testing switch. Each must turn the busy cursor on and off exactly once and leave the
// button enabled.
TEST_F(CalculatorTest, BusyCursorAndButtonRestoredOnEveryPath) {
  for (const char* line : {"1+1", "1/0", "(2", "testing"}) {
    fixture.platform.cursorChanges.clear();
    fixture.Run(line);
    EXPECT_THAT(fixture.platform.cursorChanges, ElementsAre(true, false)) << line;
    EXPECT_TRUE(fixture.window.calculateButton().Enabled()) << line;
  }
}

TEST_F(CalculatorTest, ResultLabels) {
  // The result labels stay hidden until there is a first result to show.
  EXPECT_FALSE(fixture.window.resultLabel().Visible());
  fixture.Run("6*7");
  EXPECT_EQ(fixture.window.resultLabel().Caption(), "42");
  EXPECT_EQ(fixture.window.errorLabel().Caption(), "0");
  for (const Label* label : {&fixture.window.resultCaption(), &fixture.window.resultLabel(),
                             &fixture.window.errorCaption(), &fixture.window.errorLabel()}) {
    EXPECT_TRUE(label->Visible());
  }
}

TEST_F(CalculatorTest, XIsThePreviousResult) {
  fixture.Run("X+1");
  fixture.Run("X*10");
  fixture.Run("1/3; X*3");
  EXPECT_THAT(fixture.MemoryLines(),
              ElementsAre("M1: 1\tX+1", "M2: 10\tX*10", "M3: 0.333333333333333\t1/3",
                          "M4: 0.999999999999999\tX*3", "M5: 0.999999999999999\t1/3; X*3"))
      << "X is read back from the 15-digit text of the x label";
}

// The minus applies to the value of the function. The logarithm of 1 must be listed as "0", not as
// a negative zero.
TEST_F(CalculatorTest, NegatedLogarithm) {
  fixture.Run("-LOG(100)");
  fixture.Run("-ln(1)");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: -2\t-LOG(100)", "M2: 0\t-ln(1)"));
}

// A memory name alone on the line is a recall: its value goes to the clipboard and no new memory
// is made. The first line leaves four memories, the fourth being its summary, so M5 is the first
// that does not exist. A bare "M" means memory 1.
TEST_F(CalculatorTest, MemoryRecallStatements) {
  fixture.Run("1; 2; 3");
  const int lines = fixture.window.memoryList().ListCount();
  const struct {
    const char* line;
    const char* clipboard;  // nullptr: the memory does not exist, and that is said
  } cases[] = {{"M2", "2"},     {"M", "1"},      {"m1", "1"},     {"M3", "3"},
               {"M9", nullptr}, {"M0", nullptr}, {"M5", nullptr}, {"M1001", nullptr}};
  for (const auto& c : cases) {
    // The marker text shows whether the clipboard was written; after a failed recall it must still
    // be there.
    fixture.platform.clipboard = "before";
    fixture.platform.messages.clear();
    const RunResult& result = fixture.Run(c.line);
    if (c.clipboard != nullptr) {
      EXPECT_EQ(fixture.platform.clipboard, c.clipboard) << c.line;
      EXPECT_FALSE(result.failure) << c.line;
    } else {
      EXPECT_EQ(fixture.platform.clipboard, "before") << c.line;
      const std::string number = std::string(c.line).substr(1);
      EXPECT_THAT(Messages(), ElementsAre("memory " + number + " does not exist")) << c.line;
    }
    EXPECT_EQ(fixture.window.memoryList().ListCount(), lines) << "no memory added by " << c.line;
  }
  fixture.Run("M2");
  // The list runs from newest to oldest, so memory 2 of 4 stands at index 4 - 2 = 2 and is
  // scrolled to the top.
  EXPECT_EQ(fixture.window.memoryList().TopIndex(), lines - 2);
}

// In quiet mode "M1" is calculated like any expression and stored as a new memory instead of being
// recalled. The failure of the second statement is found in the result's report, and the clipboard
// stays as it was.
TEST_F(CalculatorTest, QuietModeEvaluatesRecallsAndShowsNothing) {
  fixture.Run("7");
  session().state.flags.QuietMode = true;
  fixture.platform.clipboard = "untouched";
  const RunResult& result = fixture.Run("M1; 1/0");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 7\t7", "M2: 7\tM1"));
  EXPECT_FALSE(result.clipboard);
  EXPECT_EQ(fixture.platform.clipboard, "untouched");
  EXPECT_EQ(result.report, "divide error");
}

// A line that is just a formula is rewritten to MW(...), and the memory shows the rewritten text.
// The expected 18.015 comes from the small table of atomic weights given to the fixture.
TEST_F(CalculatorTest, FormulasAloneGiveTheirMolarMass) {
  fixture.Run("H2O");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 18.015\tMW(H2O)"));
  EXPECT_DOUBLE_EQ(session().state.evaluator.FirstValue(), 18.015);
  fixture.Run("2E3");
  EXPECT_EQ(fixture.MemoryLines().back(), "M2: 2000\t2E3") << "the lone E makes it a calculation";
}

// The text behind a bar or Tab stays in the memory line as a label, but the calculation stops
// before it.
TEST_F(CalculatorTest, LabelsAfterTabOrBarAreNotCalculated) {
  fixture.Run("2*3|six");
  fixture.Run("4\tfour");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 6\t2*3|six", "M2: 4\t4\tfour"));
}

// "No value" is no number: 9.9E+99 is a number like any other, an equation without solution
// stores nothing and leaves x as it was.
TEST_F(CalculatorTest, OnlyAnEquationWithoutSolutionStoresNothing) {
  // Six digits apply to the memory list, while the result label goes on showing the value in its
  // general form. Adding 1 to 9.9E+99 is far below the precision of a double, so the value stays
  // the same.
  fixture.Run("#6");
  fixture.Run("9.9E+99+1");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 9.90000E+99\t9.9E+99+1"));
  EXPECT_EQ(fixture.window.resultLabel().Caption(), "9.9E+99");
  session().state.flags.BatchMode = true;
  // A square cannot be -1, so the equation has no real solution: the list keeps its one line, and
  // both the label and X keep the earlier value.
  fixture.Run("X^2=-1");
  EXPECT_EQ(fixture.MemoryLines().size(), 1u);
  EXPECT_EQ(fixture.window.resultLabel().Caption(), "9.9E+99");
  EXPECT_EQ(session().state.shown.X(), 9.9E+99);
}

TEST_F(CalculatorTest, TestingSwitchTogglesTheTrace) {
  // The answer to the file name prompt has to be queued before the run that asks for it.
  fixture.platform.inputAnswers.push_back(fixture.directory.File("trace.log"));
  // The word switches the trace even behind an expression, and that expression is then not
  // calculated. The next "testing" switches the trace off and closes the file.
  fixture.Run("1+1 testing");
  EXPECT_TRUE(session().state.trace.TraceOn);
  EXPECT_TRUE(fixture.MemoryLines().empty());
  EXPECT_EQ(fixture.window.entryLine().Text(), "");
  EXPECT_THAT(fixture.platform.inputPrompts,
              ElementsAre("Enter a log file name|testing|/tmp/dv.log"));
  EXPECT_TRUE(std::filesystem::exists(fixture.directory.File("trace.log")));
  fixture.Run("2+2");
  fixture.Run("testing");
  EXPECT_FALSE(session().state.trace.TraceOn);
  EXPECT_THAT(Messages(), ElementsAre("file " + fixture.directory.File("trace.log") + " closed"));
  EXPECT_EQ(fixture.directory.Read("trace.log"), "") << "nothing is written into the trace file";
}

// Without a person to ask for a file name, the word must not open the prompt.
TEST_F(CalculatorTest, TestingIsOrdinaryTextInQuietMode) {
  session().state.flags.QuietMode = true;
  fixture.Run("testing");
  EXPECT_FALSE(session().state.trace.TraceOn);
  EXPECT_TRUE(fixture.platform.inputPrompts.empty());
}

TEST_F(CalculatorTest, EnterKeyIsSwallowedAndCalculates) {
  fixture.window.entryLine().SetText("2+5");
  int key = 13;
  session().controller.OnEntryLineKey(key);
  EXPECT_EQ(key, 0);
  // Keys other than Enter must come back unchanged, or typing would be lost.
  int other = 'a';
  session().controller.OnEntryLineKey(other);
  EXPECT_EQ(other, 'a');
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 7\t2+5"));
  EXPECT_EQ(fixture.window.entryLine().SelLength(), 3) << "the line is selected for overtyping";
}

// Every line must end in the named message or, where that is empty, in no message and no failure.
// Pairs of parentheses count as pending operators, so 54 around a single digit are already too
// many. The line with control characters is built with an explicit length, since a C string would
// end at its NUL.
TEST_F(CalculatorTest, MalformedLinesEndInAMessage) {
  const std::string tooDeep = "Can't evaluate this expression: too many pending operators";
  const struct {
    std::string line;
    std::string message;  // "" = calculated without any message
  } cases[] = {
      {std::string(10000, '1'), "Can't evaluate this expression: overflow"},
      {std::string(5000, '(') + std::string(5000, ')'), tooDeep},
      {"2^" + std::string(60, '(') + "2" + std::string(60, ')'), tooDeep},
      {std::string(54, '(') + "1" + std::string(54, ')'), tooDeep},
      {"1E999999", "exponentiation error"},
      {"200!", "factorial error"},
      {"LOG LOG LOG 0", "log error"},
      {std::string(2000, '<') + std::string(2000, '>'), "Unmatched constant brackets <>"},
      {"M99999", "memory 99999 does not exist"},
      {std::string("\x01\x02\xff\x80 \0 7", 9), ""},
      {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20", ""},
  };
  for (const auto& c : cases) {
    fixture.platform.messages.clear();
    const RunResult& outcome = fixture.Run(c.line);
    // Some lines have thousands of characters, so a failure report names only the first 40.
    const std::string shown = c.line.substr(0, 40);
    EXPECT_EQ(outcome.failure.has_value(), !c.message.empty()) << shown;
    if (c.message.empty()) {
      EXPECT_THAT(Messages(), testing::IsEmpty()) << shown;
    } else {
      EXPECT_THAT(Messages(), testing::ElementsAre(c.message)) << shown;
      EXPECT_EQ(outcome.failure->text, c.message) << shown;
    }
  }
}

// The calculation as values in and a result out: a state of its own, no window.
TEST_F(CalculatorTest, RunsInAStateOfItsOwnAndTouchesNoWindow) {
  fixture.Run("5");
  CalculatorState other;
  // The new state starts without memories, so numbering begins at M1. X*3 gives 6 because X is the
  // 2 just calculated in that state.
  const RunResult result = session().calculator.Run("1+1; X*3", other);
  std::vector<std::string> lines;
  for (const MemoryEntry& entry : result.NewEntries(other.memories))
    lines.push_back(entry.Line());
  EXPECT_THAT(lines, ElementsAre("M1: 2\t1+1", "M2: 6\tX*3", "M3: 6\t1+1; X*3"))
      << "X of the other state, not the window's 5";
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 5\t5"));
  EXPECT_EQ(session().state.memories.MemoryCount(), 1);
  EXPECT_EQ(fixture.window.entryLine().Text(), "5");
}

// An empty optional means that the window leaves that control as it is. A recall changes the
// clipboard and the list position but not the entry line. A failure still echoes the line, without
// its directive: "1/0#3" gives "1/0". The memory selection is cleared after the line with several
// statements and not after a single one.
TEST_F(CalculatorTest, TheResultSaysWhatTheWindowShowsAfterwards) {
  fixture.Run("1; 2; 3");
  const struct {
    const char* line;
    std::optional<std::string> entryText;
    std::optional<std::string> clipboard;
    std::optional<int> topLine;
    bool resultShown;
    bool clearSelection;
  } cases[] = {
      {"6*7", "6*7", "42", 0, true, false},
      {" 6*7 'note ", "6*7", "42", 0, true, false},  // the formula echoed last
      {"1+1; 2+2", "1+1; 2+2", "4", 0, true, true},
      {"M2", std::nullopt, "2", 7 - 2, false, false},  // 7 lines: memory 2 is the top one
      {"<Q>", std::nullopt, std::nullopt, std::nullopt, false, false},
      {"1/0#3", "1/0", std::nullopt, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    // A fresh state for each case keeps the results of one line from shifting the list positions
    // of the next. The seven memories put M2 at index 7 - 2 = 5.
    CalculatorState state;
    for (int i = 1; i <= 7; ++i)
      state.memories.Add(i, "v", 0);
    const RunResult result = session().calculator.Run(c.line, state);
    EXPECT_EQ(result.entryText, c.entryText) << c.line;
    EXPECT_EQ(result.clipboard, c.clipboard) << c.line;
    EXPECT_EQ(result.memoriesTopLine, c.topLine) << c.line;
    EXPECT_EQ(result.resultShown, c.resultShown) << c.line;
    EXPECT_EQ(result.clearMemorySelection, c.clearSelection) << c.line;
  }
}

// Tests the class that holds X without a calculator around it. It hands out the number its text
// shows, so 2.0 / 3 comes back as 0.666666666666667, a slightly different double.
TEST(ShownResult, XIsReadBackFromTheFifteenDigitTextItShows) {
  ShownResult shown;
  EXPECT_EQ(shown.X(), 0) << "before any result";
  shown.Show(2.0 / 3, 0);
  EXPECT_EQ(shown.XText(), "0.666666666666667");
  EXPECT_EQ(shown.X(), 0.666666666666667);
  EXPECT_NE(shown.X(), 2.0 / 3);
}

}  // namespace
}  // namespace torvane
