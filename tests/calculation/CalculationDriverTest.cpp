/*
 * Runs whole entry lines through the calculation driver and checks what the user would find
 * afterwards: memories, clipboard, messages, labels, and the caret or selection in the entry line.
 * Most tests call fixture.Run, which returns the outcome; those about the selection set the text
 * and go through the controller, because its click handler selects the line afterwards. Runs
 * within a test build on each other, since memories, digits and X last from one line to the next.
 */
#include "calculation/CalculationDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SessionFixture.h"

namespace torvane {
namespace {

using testing::ElementsAre;
using testing_support::kSmallAtomicWeights;
using testing_support::SessionFixture;

// Each test gets a fresh session, so memory numbers start at M1 and results show all digits until
// a directive changes that.
class CalculationDriverTest : public testing::Test {
 protected:
  CalculationDriverTest() : fixture(kSmallAtomicWeights) {}

  Session& session() { return *fixture.session; }
  std::vector<std::string> Messages() const { return fixture.platform.MessageTexts(); }

  SessionFixture fixture;
};

TEST_F(CalculationDriverTest, StatementsThenTheSummaryMemory) {
  // A line with a semicolon stores one more memory at the end, with the last value and the whole
  // line as its text. Here M3 repeats the 4 of M2.
  fixture.Run("1+1; 2+2");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1", "M2: 4\t2+2", "M3: 4\t1+1; 2+2"));
  EXPECT_EQ(fixture.window.memories().ListIndex(), -1);
  EXPECT_EQ(fixture.platform.clipboard, "4");
}

TEST_F(CalculationDriverTest, CommentAndEmptyStatements) {
  // The apostrophe turns the rest of the line into a comment, the semicolon and the 5 included, so
  // a single statement remains.
  fixture.Run("1+1 'note; 5");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1")) << "no summary without a ';'";
  // Empty statements store nothing, but the semicolons still call for a summary. Its text is the
  // line without the blanks at its ends.
  fixture.Run(" ; 3 ;; ");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1", "M2: 3\t3", "M3: 3\t; 3 ;;"));
}

TEST_F(CalculationDriverTest, SummaryValuePassesThroughFifteenDigits) {
  fixture.Run("1/3; 2/3");
  // The summary takes its value from the text shown, 0.666666666666667, while M2 keeps the full
  // double. The two memories therefore differ although both come from 2/3.
  EXPECT_EQ(session().memories.Value(3), 0.666666666666667);
  EXPECT_NE(session().memories.Value(2), session().memories.Value(3));
}

TEST_F(CalculationDriverTest, DigitsDirective) {
  fixture.Run("#3");
  EXPECT_THAT(Messages(),
              ElementsAre("Future calculations will be displayed on the list and placed in the "
                          "clipboard with 3 significant digits. All results are always saved as "
                          "double precision numbers, however (15 significant digits)."));
  EXPECT_EQ(fixture.platform.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(fixture.MemoryLines().empty());
  EXPECT_EQ(fixture.window.entryline().Text(), "");
  // The first run uses the 3 digits set above, the second its own 2 digits, and the third shows
  // that the 2 lasted for one line only.
  fixture.Run("2/3");
  fixture.Run("2/3#2");
  fixture.Run("2/3");
  EXPECT_THAT(fixture.MemoryLines(),
              ElementsAre("M1: 0.667\t2/3", "M2: 0.67\t2/3", "M3: 0.667\t2/3"));
  EXPECT_EQ(Messages().size(), 1u) << "a directive later in the line shows nothing";
}

// Only the character after # counts, so "#12" sets 1 digit. A missing character, a letter or 0
// sets 0, which the message words as "all".
TEST_F(CalculationDriverTest, DigitsDirectiveReadsOneCharacter) {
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
    EXPECT_EQ(session().digits.Digits(), c.digits) << c.line;
  }
}

TEST_F(CalculationDriverTest, DirectiveDropsLaterStatements) {
  // The directive ends the line, so 5 is neither calculated nor stored, and with one statement
  // left there is no summary. Two digits show the value 2 as "2.0".
  fixture.Run("1+1#2; 5");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2.0\t1+1"));
  EXPECT_EQ(session().statement.CalculationDigits, 2);
  EXPECT_EQ(session().digits.Digits(), 0) << "restored after the run";
}

// Square and curly brackets become round ones and ** becomes ^ before the calculation. The
// rewritten text is what the memory and the entry line show.
TEST_F(CalculationDriverTest, BracketNormalisation) {
  fixture.Run("[2+3]*{4}");
  fixture.Run("2**3");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 20\t(2+3)*(4)", "M2: 8\t2^3"));
  EXPECT_EQ(fixture.window.entryline().Text(), "2^3");
}

// The caret goes just behind the bracket at fault: 2 in "2)+(3" is behind the early closing one, 3
// in "<a<b>>" behind the second opening one. When a bracket is left open, as in "(2+3", it goes to
// the end of the line.
TEST_F(CalculationDriverTest, BracketChecksPlaceTheCaret) {
  const struct {
    const char* line;
    const char* message;
    int caret;
  } cases[] = {
      {"(2+3", "Unmatched parentheses ()", 4},      {"2)+(3", "Unmatched parentheses ()", 2},
      {"((1)", "Unmatched parentheses ()", 4},      {"<a<b>>", "Unmatched constant brackets <>", 3},
      {"<NA", "Unmatched constant brackets <>", 3}, {"2>3", "Unmatched constant brackets <>", 2},
  };
  for (const auto& c : cases) {
    fixture.platform.messages.clear();
    fixture.Run(c.line);
    EXPECT_THAT(Messages(), ElementsAre(c.message)) << c.line;
    EXPECT_EQ(fixture.window.entryline().SelStart(), c.caret) << c.line;
    EXPECT_TRUE(fixture.window.entryline().HasFocus());
  }
  EXPECT_TRUE(fixture.MemoryLines().empty());
}

// After most failures the click handler selects the whole line, which overrides the caret set by
// the check for <>. Unmatched parentheses are the exception and keep their caret at 2 with nothing
// selected.
TEST_F(CalculationDriverTest, OnlyTheParenthesesCheckKeepsTheCaretAfterCalculate) {
  fixture.window.entryline().SetText("2)+(3");
  session().controller.Calculate_Click();
  EXPECT_EQ(fixture.window.entryline().SelStart(), 2);
  EXPECT_EQ(fixture.window.entryline().SelLength(), 0);
  fixture.window.entryline().SetText("<a<b>>");
  session().controller.Calculate_Click();
  EXPECT_EQ(fixture.window.entryline().SelStart(), 0);
  EXPECT_EQ(fixture.window.entryline().SelLength(), 6);
}

TEST_F(CalculationDriverTest, OtherFailuresSelectTheWholeLine) {
  fixture.window.entryline().SetText("1/0");
  session().controller.Calculate_Click();
  EXPECT_THAT(Messages(), ElementsAre("divide error"));
  EXPECT_EQ(fixture.window.entryline().SelStart(), 0);
  EXPECT_EQ(fixture.window.entryline().SelLength(), 3);
}

TEST_F(CalculationDriverTest, AFailureEndsTheLineAndKeepsEarlierMemories) {
  // The third statement is never reached, and a failed line gets no summary memory.
  const RunOutcome outcome = fixture.Run("1+1; 1/0; 3+3");
  EXPECT_TRUE(outcome.failed);
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 2\t1+1"));
  EXPECT_THAT(Messages(), ElementsAre("divide error"));
}

TEST_F(CalculationDriverTest, GenericFailureText) {
  fixture.Run("5)+(1");
  fixture.platform.messages.clear();
  // The range error is shown behind the general introduction, unlike "divide error", which stands
  // alone. The line before it failed as well, and its message does not come back here.
  fixture.Run("2*M1001");
  EXPECT_THAT(Messages(),
              ElementsAre("Can't evaluate this expression: memory number out of range"));
}

TEST_F(CalculationDriverTest, BusyCursorAndButtonRestoredOnEveryPath) {
  // The four lines leave the driver in different ways: a result, a failed calculation, a failed
  // bracket check and the trace switch.
  for (const char* line : {"1+1", "1/0", "(2", "testing"}) {
    fixture.platform.cursorChanges.clear();
    fixture.Run(line);
    EXPECT_THAT(fixture.platform.cursorChanges, ElementsAre(true, false)) << line;
    EXPECT_TRUE(fixture.window.Calculate().Enabled()) << line;
  }
}

TEST_F(CalculationDriverTest, ResultLabels) {
  EXPECT_FALSE(fixture.window.txtX().Visible());
  fixture.Run("6*7");
  EXPECT_EQ(fixture.window.txtX().Caption(), "42");
  EXPECT_EQ(fixture.window.txtE().Caption(), "0");
  for (const Label* label : {&fixture.window.LblX(), &fixture.window.txtX(), &fixture.window.lblE(),
                             &fixture.window.txtE()}) {
    EXPECT_TRUE(label->Visible());
  }
}

TEST_F(CalculationDriverTest, XIsThePreviousResult) {
  // X counts as 0 before the first result, so this line gives 1 and the next one 10. In the third
  // line X is already the result of the statement before it, 1/3.
  fixture.Run("X+1");
  fixture.Run("X*10");
  fixture.Run("1/3; X*3");
  EXPECT_THAT(fixture.MemoryLines(),
              ElementsAre("M1: 1\tX+1", "M2: 10\tX*10", "M3: 0.333333333333333\t1/3",
                          "M4: 0.999999999999999\tX*3", "M5: 0.999999999999999\t1/3; X*3"))
      << "X is read back from the 15-digit text of the x label";
}

TEST_F(CalculationDriverTest, NegatedLogarithm) {
  fixture.Run("-LOG(100)");
  // The negated zero must be shown as "0" and not as "-0".
  fixture.Run("-ln(1)");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: -2\t-LOG(100)", "M2: 0\t-ln(1)"));
}

TEST_F(CalculationDriverTest, MemoryRecallStatements) {
  // Stores M1 to M4, the last being the summary with the value 3. A number too high, as in M9,
  // recalls this newest memory, while a bare M and M0 recall M1.
  fixture.Run("1; 2; 3");
  const int lines = fixture.window.memories().ListCount();
  const struct {
    const char* line;
    const char* clipboard;
  } cases[] = {{"M2", "2"}, {"M9", "3"}, {"M", "1"}, {"m1", "1"}, {"M0", "1"}};
  for (const auto& c : cases) {
    fixture.Run(c.line);
    EXPECT_EQ(fixture.platform.clipboard, c.clipboard) << c.line;
    EXPECT_EQ(fixture.window.memories().ListCount(), lines) << "no memory added by " << c.line;
  }
  fixture.Run("M2");
  // The newest memory is on top, so M2 of four stands at index 2, which is lines - 2. The recall
  // scrolls the list to it.
  EXPECT_EQ(fixture.window.memories().TopIndex(), lines - 2);
}

TEST_F(CalculationDriverTest, QuietModeEvaluatesRecallsAndShowsNothing) {
  fixture.Run("7");
  session().flags.QuietMode = true;
  fixture.platform.clipboard = "untouched";
  // In quiet mode M1 is calculated like any other statement and stored as M2 instead of only being
  // recalled. The failure after it shows no message and is left in ErrorMessage for the caller.
  fixture.Run("M1; 1/0");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 7\t7", "M2: 7\tM1"));
  EXPECT_EQ(fixture.platform.clipboard, "untouched");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(session().io.ErrorMessage, "divide error");
}

TEST_F(CalculationDriverTest, FormulasAloneGiveTheirMolarMass) {
  // A line that is nothing but a formula is rewritten as MW(...), and the memory shows the
  // rewritten text.
  fixture.Run("H2O");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 18.015\tMW(H2O)"));
  EXPECT_DOUBLE_EQ(session().evaluator.FirstValue(), 18.015);
  fixture.Run("2E3");
  EXPECT_EQ(fixture.MemoryLines().back(), "M2: 2000\t2E3") << "the lone E makes it a calculation";
}

TEST_F(CalculationDriverTest, LabelsAfterTabOrBarAreNotCalculated) {
  // The text behind the bar or Tab stays in the memory as a label but takes no part in the
  // calculation.
  fixture.Run("2*3|six");
  fixture.Run("4\tfour");
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 6\t2*3|six", "M2: 4\t4\tfour"));
}

TEST_F(CalculationDriverTest, NoValueStoresNothing) {
  fixture.Run("9.9E99");
  EXPECT_TRUE(fixture.MemoryLines().empty());
  EXPECT_FALSE(fixture.window.txtX().Visible());
}

TEST_F(CalculationDriverTest, TestingSwitchTogglesTheTrace) {
  // Answers the prompt for the log file name that switching the trace on brings up.
  fixture.platform.inputAnswers.push_back(fixture.directory.File("trace.log"));
  // The word switches the trace even behind an expression, and then 1+1 is not calculated. The
  // second time it closes the file without a prompt.
  fixture.Run("1+1 testing");
  EXPECT_TRUE(session().trace.TraceOn);
  EXPECT_TRUE(fixture.MemoryLines().empty());
  EXPECT_EQ(fixture.window.entryline().Text(), "");
  EXPECT_THAT(fixture.platform.inputPrompts,
              ElementsAre("Enter a log file name|testing|/tmp/dv.log"));
  EXPECT_TRUE(std::filesystem::exists(fixture.directory.File("trace.log")));
  fixture.Run("2+2");
  fixture.Run("testing");
  EXPECT_FALSE(session().trace.TraceOn);
  EXPECT_THAT(Messages(), ElementsAre("file " + fixture.directory.File("trace.log") + " closed"));
  EXPECT_EQ(fixture.directory.Read("trace.log"), "") << "nothing is written into the trace file";
}

TEST_F(CalculationDriverTest, TestingIsOrdinaryTextInQuietMode) {
  session().flags.QuietMode = true;
  fixture.Run("testing");
  EXPECT_FALSE(session().trace.TraceOn);
  EXPECT_TRUE(fixture.platform.inputPrompts.empty());
}

TEST_F(CalculationDriverTest, EnterKeyIsSwallowedAndCalculates) {
  fixture.window.entryline().SetText("2+5");
  int key = 13;
  session().controller.entryline_KeyPress(key);
  EXPECT_EQ(key, 0);
  int other = 'a';
  session().controller.entryline_KeyPress(other);
  EXPECT_EQ(other, 'a');
  EXPECT_THAT(fixture.MemoryLines(), ElementsAre("M1: 7\t2+5"));
  EXPECT_EQ(fixture.window.entryline().SelLength(), 3) << "the line is selected for overtyping";
}

TEST_F(CalculationDriverTest, MalformedLinesEndInAMessage) {
  const std::string tooDeep = "Can't evaluate this expression: too many pending operators";
  // A failing line must show exactly this message and leave the same text in ErrorMessage. In the
  // case with a NUL the length is given, since the text would otherwise end there; 9 counts its
  // eight characters and the closing NUL.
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
      {"M99999", ""},  // recalls the newest memory
      {std::string("\x01\x02\xff\x80 \0 7", 9), ""},
      {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20", ""},
  };
  for (const auto& c : cases) {
    fixture.platform.messages.clear();
    const RunOutcome outcome = fixture.Run(c.line);
    // Keeps failure output short, as some lines are thousands of characters long.
    const std::string shown = c.line.substr(0, 40);
    EXPECT_EQ(outcome.failed, !c.message.empty()) << shown;
    if (c.message.empty()) {
      EXPECT_THAT(Messages(), testing::IsEmpty()) << shown;
    } else {
      EXPECT_THAT(Messages(), testing::ElementsAre(c.message)) << shown;
      EXPECT_EQ(session().io.ErrorMessage, c.message) << shown;
    }
  }
}

}  // namespace
}  // namespace torvane
