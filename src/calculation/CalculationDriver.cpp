#include "calculation/CalculationDriver.h"

#include <algorithm>

#include "calculation/EquationSolver.h"
#include "calculation/Memories.h"
#include "calculation/SignificantDigits.h"
#include "calculation/StatementPreparer.h"
#include "chemistry/FormulaParser.h"
#include "engine/CalculationFailure.h"
#include "engine/Evaluator.h"
#include "engine/MessageTexts.h"
#include "engine/NumberText.h"
#include "engine/ReportEvaluationError.h"
#include "engine/SupportRoutines.h"
#include "forms/MainWindowView.h"
#include "forms/PlatformServices.h"
#include "text/PastedCharacters.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {

RunOutcome CalculationDriver::RunCalculation() {
  outcome_ = RunOutcome{};
  p_.platform.SetBusyCursor(true);
  p_.window.Calculate().SetEnabled(false);
  SignificantDigits::Saved saved = p_.digits.Save();
  try {
    TextBox& entry = p_.window.entryline();
    std::string line(TrimBlanks(entry.Text()));
    if (line != entry.Text()) entry.SetText(line);
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) {
      ApplyDigitsDirective(line);
      if (hash == 0) saved = p_.digits.Save();  // a line that starts with "#" keeps the setting
      line.resize(hash);  // everything from the "#" on is dropped, later statements too
      entry.SetText(line);
    }
    p_.statement.CalculationDigits = p_.digits.Digits();

    std::string& statement = p_.statement.StatementText;
    statement.assign(TrimBlanks(line));
    NormalizePastedCharacters(statement);  // CuSO4·5H2O and H₂O as pasted from documents
    ReplaceAll(statement, "{", "(");
    ReplaceAll(statement, "[", "(");
    ReplaceAll(statement, "}", ")");
    ReplaceAll(statement, "]", ")");
    ReplaceAll(statement, "**", "^");
    p_.io.ErrorMessage.clear();  // nothing of an earlier run's failure is left to report
    CheckBrackets(statement, '(', ')', -1, Fault::UnmatchedParentheses);
    CheckBrackets(statement, '<', '>', 1, Fault::UnmatchedConstantBrackets);

    if (!ToggleTrace()) {
      // The line without its comment, then each statement between ";".
      const std::string withoutComment = statement.substr(0, statement.find('\''));
      // Read in place: copying the rest of a long line for every statement would cost its
      // square.
      const std::string_view line(withoutComment);
      for (std::size_t from = 0; from <= line.size();) {
        const std::size_t semicolon = std::min(line.find(';', from), line.size());
        statement.assign(TrimBlanks(line.substr(from, semicolon - from)));
        from = semicolon + 1;
        if (!statement.empty()) ProcessStatement();
      }
      AddSummaryMemory(withoutComment);
    }
  } catch (const std::exception& fault) {
    outcome_.failed = true;
    ReportEvaluationError(p_.io, p_.flags, p_.trace, &p_.platform, FailureOf(fault));
  } catch (...) {
    outcome_.failed = true;
    ReportEvaluationError(p_.io, p_.flags, p_.trace, &p_.platform,
                          CalculationFailure(Fault::Unexpected, "unexpected failure"));
  }
  // In QuietMode a skipped statement has no message box: unless a failure ended the line, its
  // report is the run's ErrorMessage, which later statements cleared.
  if (p_.flags.QuietMode && p_.io.ErrorMessage.empty()) p_.io.ErrorMessage = outcome_.skippedReport;
  p_.digits.Restore(saved);
  p_.platform.SetBusyCursor(false);
  p_.window.Calculate().SetEnabled(true);
  return outcome_;
}

// "#" and one digit: the number of significant digits ("#" alone, or a non-digit, means all).
void CalculationDriver::ApplyDigitsDirective(std::string& line) {
  const std::size_t hash = line.find('#');
  const char next = hash + 1 < line.size() ? line[hash + 1] : '\0';
  p_.digits.SetDigits(next >= '0' && next <= '9' ? next - '0' : 0);
  p_.digits.BuildSignificantFormat();
  if (hash == 0 && !p_.flags.QuietMode) {
    p_.platform.ShowMessage(text::DigitsConfirmation(p_.digits.Digits()), MessageIcon::Exclamation,
                            kProgramTitle);
  }
}

// Fails when the brackets do not balance (or nest deeper than maxDepth, when it is not -1),
// with the caret just after the offending closing bracket or at the end of the text.
void CalculationDriver::CheckBrackets(const std::string& text, char open, char close, int maxDepth,
                                      Fault fault) {
  int depth = 0;
  std::size_t reached = 0;
  for (; reached < text.size(); ++reached) {
    if (text[reached] == open) ++depth;
    if (text[reached] == close) --depth;
    if (depth < 0 || (maxDepth >= 0 && depth > maxDepth)) {
      ++reached;
      break;
    }
  }
  if (depth == 0) return;
  TextBox& entry = p_.window.entryline();
  entry.SetSelStart(static_cast<int>(reached));
  entry.SetSelLength(0);
  entry.SetFocus();
  if (open == '(') outcome_.failedInParenthesesCheck = true;
  Raise(fault);
}

// A line holding "testing" switches the developer trace and is not calculated.
bool CalculationDriver::ToggleTrace() {
  TraceSettings& trace = p_.trace;
  if (p_.flags.QuietMode || !Contains(p_.statement.StatementText, "testing")) return false;
  p_.window.entryline().SetText("");
  p_.statement.StatementText.clear();
  trace.TraceOn = !trace.TraceOn;
  traceFile_.reset();
  if (trace.TraceOn) {
    trace.LogFileName =
        p_.platform.InputBox(text::kLogFilePrompt, text::kLogFileTitle, text::kLogFileProposal);
    if (!trace.LogFileName.empty()) {
      traceFile_.emplace(trace.LogFileName, std::ios::out | std::ios::trunc);
      if (!traceFile_->is_open()) {
        traceFile_.reset();
        std::string name = std::move(trace.LogFileName);
        trace.LogFileName.clear();
        Raise(Fault::TraceFileNotCreated, std::move(name));
      }
    }
  } else {
    p_.platform.ShowMessage(text::LogFileClosed(trace.LogFileName), MessageIcon::None,
                            kProgramTitle);
    trace.LogFileName.clear();
  }
  return true;
}

void CalculationDriver::ProcessStatement() {
  StatementState& statement = p_.statement;
  statement.LastPreparedMemory = 0;
  // A Tab or "|" may carry a label; it stays in the statement but is not calculated.
  std::string expression = statement.StatementText;
  expression.resize(std::min(expression.size(), expression.find('\t')));
  expression.resize(std::min(expression.size(), expression.find('|')));
  p_.io.ExpressionText = RemoveSpaces(expression);
  p_.preparer.PrepareStatement();
  if (statement.Kind == EntryKind::Error) {
    if (p_.flags.QuietMode && !outcome_.skippedStatement) {
      outcome_.skippedReport = p_.io.ErrorMessage;
    }
    outcome_.skippedStatement = true;
    return;
  }
  if (statement.Kind == EntryKind::Mem && p_.flags.QuietMode) statement.Kind = EntryKind::Calc;
  if (statement.Kind == EntryKind::Form) {
    statement.FormulaText = p_.io.ExpressionText;
    const MassResult mass = p_.formulas.MolarMass(statement.FormulaText);
    // A text that is no formula (the lone E of 2E3) is calculated after all.
    if (!mass.isFormula) statement.Kind = EntryKind::Calc;
    if (mass.mass != 0) {
      p_.evaluator.SetFirstValue(mass.mass);
      p_.preparer.AddMolarMassMemory(mass.mass);
    }
  }
  if (statement.Kind == EntryKind::Calc) Calculate();
  if (statement.Kind == EntryKind::Mem) RecallMemory();
}

void CalculationDriver::Calculate() {
  EvaluationIO& io = p_.io;
  p_.statement.FormulaText.clear();
  MakeUpperCase(io.ExpressionText);
  if (io.ExpressionText.rfind("-L", 0) == 0) io.ExpressionText.insert(0, "0");
  io.ExpressionInput = io.ExpressionText;
  io.EvaluationError = 0;
  const std::string& text = io.ExpressionText;
  if (Contains(text, "=") && text.back() != '=') {
    io.Mode = EvaluationMode::Solve;
    SolveEquation();
  } else {
    io.XValue = NumberAtStart(p_.window.txtX().Caption());
    io.Mode = EvaluationMode::Direct;
    p_.evaluator.EvaluateExpression();
  }
  const int prepared = p_.statement.LastPreparedMemory;
  // A statement that only names a stored memory (a lone MW(...)) stores nothing twice.
  if ((prepared == 0 || p_.memories.Value(prepared) != io.XValue) && io.XValue != kNoValue) {
    p_.memories.AddMemory(io.XValue, p_.statement.StatementText, true);
    MainWindowView& window = p_.window;
    window.txtX().SetCaption(GeneralNumberText(io.XValue));
    window.LblX().SetVisible(true);
    window.txtX().SetVisible(true);
    window.txtE().SetCaption(GeneralNumberText(io.EvaluationError));
    window.lblE().SetVisible(true);
    window.txtE().SetVisible(true);
  }
}

// The search options of an equation are what follows the first comma of the statement as typed,
// its label included; the part of the expression after its first comma is never evaluated.
void CalculationDriver::SolveEquation() {
  EvaluationIO& io = p_.io;
  if (const std::size_t comma = io.ExpressionInput.find(',');
      comma != std::string::npos &&
      std::string_view(io.ExpressionInput).substr(0, comma).find('=') != std::string::npos) {
    io.ExpressionInput.resize(comma);
  }
  const std::string& statement = p_.statement.StatementText;
  const std::size_t comma = statement.find(',');
  const std::string_view options = comma == std::string::npos
                                       ? std::string_view()
                                       : std::string_view(statement).substr(comma + 1);
  if (!p_.solver.SolveWithSimplex(statement, options)) outcome_.equationFailed = true;
}

// "M" and a number: shows that memory at the top of the list and copies it.
void CalculationDriver::RecallMemory() {
  const double requested = NumberAtStart(std::string_view(p_.io.ExpressionText).substr(1)) - 1;
  const int count = p_.memories.MemoryCount();
  const int k = static_cast<int>(std::max(std::min(requested, count - 1.0), 0.0));
  ListBox& list = p_.window.memories();
  list.SetTopIndex(list.ListCount() - k - 1);
  p_.memories.CopyToClipboard(p_.digits.FormatSignificant(p_.memories.Value(k + 1)));
}

// A line of several statements also stores its last result under the whole line.
void CalculationDriver::AddSummaryMemory(const std::string& line) {
  Memories& memories = p_.memories;
  if (!Contains(line, ";") || memories.MemoryCount() == p_.statement.LastPreparedMemory) return;
  const double latest = memories.Value(memories.MemoryCount());
  memories.AddMemory(std::string_view(GeneralNumberText(latest)), line, true);
  p_.window.memories().SetListIndex(-1);
}

}  // namespace torvane
