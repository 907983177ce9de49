#include "calculation/CalculationDriver.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "calculation/Memories.h"
#include "calculation/SignificantDigits.h"
#include "calculation/StatementPreparer.h"
#include "chemistry/FormulaParser.h"
#include "config/IniFileStore.h"
#include "config/Options.h"
#include "engine/CalculationFailure.h"
#include "engine/Evaluator.h"
#include "engine/MessageTexts.h"
#include "engine/NumberText.h"
#include "engine/ReportEvaluationError.h"
#include "engine/SupportRoutines.h"
#include "forms/MainWindowView.h"
#include "forms/MemorySimplexWindow.h"
#include "forms/PlatformServices.h"
#include "simplex/SimplexWindow.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr int kEnter = 13;
constexpr int kSelectAll = 1000;

// The text shown after "Can't evaluate this expression: " for a fault outside the arithmetic.
std::string DescribeFault(const std::exception& fault) {
  if (dynamic_cast<const CalculationFailure*>(&fault) != nullptr) return fault.what();
  if (dynamic_cast<const std::bad_alloc*>(&fault) != nullptr) return "out of memory";
  if (dynamic_cast<const std::out_of_range*>(&fault) != nullptr) return "index out of range";
  return fault.what();
}

}  // namespace

RunOutcome CalculationDriver::RunCalculation() {
  outcome_ = RunOutcome{};
  platform_.SetBusyCursor(true);
  window_.Calculate().SetEnabled(false);
  SignificantDigits::Saved saved = digits_.Save();
  try {
    TextBox& entry = window_.entryline();
    std::string line(TrimBlanks(entry.Text()));
    if (line != entry.Text()) entry.SetText(line);
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) {
      ApplyDigitsDirective(line);
      if (hash == 0) saved = digits_.Save();  // a line that starts with "#" keeps the setting
      line.resize(hash);  // everything from the "#" on is dropped, later statements too
      entry.SetText(line);
    }
    state_.CalculationDigits = digits_.Digits();

    std::string& statement = state_.StatementText;
    statement.assign(TrimBlanks(line));
    ReplaceAll(statement, "{", "(");
    ReplaceAll(statement, "[", "(");
    ReplaceAll(statement, "}", ")");
    ReplaceAll(statement, "]", ")");
    ReplaceAll(statement, "**", "^");
    CheckBrackets(statement, '(', ')', -1, text::kUnmatchedParentheses);
    CheckBrackets(statement, '<', '>', 1, text::kUnmatchedConstantBrackets);
    state_.ErrorMessage.clear();

    if (!ToggleTrace()) {
      // The line without its comment, then each statement between ";".
      const std::string withoutComment = statement.substr(0, statement.find('\''));
      std::string rest = withoutComment + ";";
      for (std::size_t semicolon = rest.find(';'); semicolon != std::string::npos;
           semicolon = rest.find(';')) {
        statement.assign(TrimBlanks(std::string_view(rest).substr(0, semicolon)));
        rest.assign(TrimBlanks(std::string_view(rest).substr(semicolon + 1)));
        if (!statement.empty()) ProcessStatement();
      }
      AddSummaryMemory(withoutComment);
    }
  } catch (const std::exception& fault) {
    outcome_.failed = true;
    ReportEvaluationError(state_, &platform_, DescribeFault(fault));
  } catch (...) {
    outcome_.failed = true;
    ReportEvaluationError(state_, &platform_, "unexpected failure");
  }
  digits_.Restore(saved);
  platform_.SetBusyCursor(false);
  window_.Calculate().SetEnabled(true);
  return outcome_;
}

// "#" and one digit: the number of significant digits ("#" alone, or a non-digit, means all).
void CalculationDriver::ApplyDigitsDirective(std::string& line) {
  const std::size_t hash = line.find('#');
  const char next = hash + 1 < line.size() ? line[hash + 1] : '\0';
  digits_.SetDigits(next >= '0' && next <= '9' ? next - '0' : 0);
  digits_.BuildSignificantFormat();
  if (hash == 0 && !state_.QuietMode) {
    platform_.ShowMessage(text::DigitsConfirmation(digits_.Digits()), MessageIcon::Exclamation,
                          kProgramTitle);
  }
}

// Fails when the brackets do not balance (or nest deeper than maxDepth, when it is not -1),
// with the caret just after the offending closing bracket or at the end of the text.
void CalculationDriver::CheckBrackets(const std::string& text, char open, char close, int maxDepth,
                                      std::string_view message) {
  state_.ErrorMessage = message;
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
  TextBox& entry = window_.entryline();
  entry.SetSelStart(static_cast<int>(reached));
  entry.SetSelLength(0);
  entry.SetFocus();
  if (open == '(') outcome_.failedInParenthesesCheck = true;
  throw CalculationFailure(state_.ErrorMessage);
}

// A line holding "testing" switches the developer trace and is not calculated.
bool CalculationDriver::ToggleTrace() {
  if (state_.QuietMode || !Contains(state_.StatementText, "testing")) return false;
  window_.entryline().SetText("");
  state_.StatementText.clear();
  state_.TraceOn = !state_.TraceOn;
  traceFile_.reset();
  if (state_.TraceOn) {
    state_.LogFileName =
        platform_.InputBox(text::kLogFilePrompt, text::kLogFileTitle, text::kLogFileProposal);
    if (!state_.LogFileName.empty()) {
      traceFile_.emplace(state_.LogFileName, std::ios::out | std::ios::trunc);
      if (!traceFile_->is_open()) {
        traceFile_.reset();
        const std::string name = state_.LogFileName;
        state_.LogFileName.clear();
        throw CalculationFailure("the file " + name + " cannot be created");
      }
    }
  } else {
    platform_.ShowMessage(text::LogFileClosed(state_.LogFileName), MessageIcon::None,
                          kProgramTitle);
    state_.LogFileName.clear();
  }
  return true;
}

void CalculationDriver::ProcessStatement() {
  state_.LastPreparedMemory = 0;
  // A Tab or "|" may carry a label; it stays in the statement but is not calculated.
  std::string expression = state_.StatementText;
  expression.resize(std::min(expression.size(), expression.find('\t')));
  expression.resize(std::min(expression.size(), expression.find('|')));
  state_.ExpressionText = RemoveSpaces(expression);
  preparer_.PrepareStatement();
  if (state_.Kind == EntryKind::Error) {
    outcome_.skippedStatement = true;
    return;
  }
  if (state_.Kind == EntryKind::Mem && state_.QuietMode) state_.Kind = EntryKind::Calc;
  if (state_.Kind == EntryKind::Form) {
    state_.FormulaText = state_.ExpressionText;
    const double mass = formulas_.MolarMass(state_.FormulaText);
    if (mass != 0) {
      evaluator_.SetFirstValue(mass);
      preparer_.AddMolarMassMemory(mass);
    }
  }
  // The formula reader turns a text that is no formula (the lone E of 2E3) into a calculation.
  if (state_.Kind == EntryKind::Calc) Calculate();
  if (state_.Kind == EntryKind::Mem) RecallMemory();
}

void CalculationDriver::Calculate() {
  state_.FormulaText.clear();
  MakeUpperCase(state_.ExpressionText);
  if (state_.ExpressionText.rfind("-L", 0) == 0) state_.ExpressionText.insert(0, "0");
  state_.ExpressionInput = state_.ExpressionText;
  state_.EvaluationError = 0;
  const std::string& text = state_.ExpressionText;
  if (Contains(text, "=") && text.back() != '=') {
    state_.Mode = EvaluationMode::Solve;
    SolveWithSimplex();
  } else {
    state_.XValue = NumberAtStart(window_.txtX().Caption());
    state_.Mode = EvaluationMode::Direct;
    evaluator_.EvaluateExpression();
  }
  const int prepared = state_.LastPreparedMemory;
  // A statement that only names a stored memory (a lone MW(...)) stores nothing twice.
  if ((prepared == 0 || memories_.Value(prepared) != state_.XValue) &&
      state_.XValue != kNoValue) {
    memories_.AddMemory(state_.XValue, state_.StatementText, true);
    window_.txtX().SetCaption(GeneralNumberText(state_.XValue));
    window_.LblX().SetVisible(true);
    window_.txtX().SetVisible(true);
    window_.txtE().SetCaption(GeneralNumberText(state_.EvaluationError));
    window_.lblE().SetVisible(true);
    window_.txtE().SetVisible(true);
  }
}

// "M" and a number: shows that memory at the top of the list and copies it.
void CalculationDriver::RecallMemory() {
  const double requested = NumberAtStart(std::string_view(state_.ExpressionText).substr(1)) - 1;
  const int count = memories_.MemoryCount();
  const int k = static_cast<int>(std::max(std::min(requested, count - 1.0), 0.0));
  ListBox& list = window_.memories();
  list.SetTopIndex(list.ListCount() - k - 1);
  memories_.CopyToClipboard(digits_.FormatSignificant(memories_.Value(k + 1)));
}

// A line of several statements also stores its last result under the whole line.
void CalculationDriver::AddSummaryMemory(const std::string& line) {
  if (!Contains(line, ";") || memories_.MemoryCount() == state_.LastPreparedMemory) return;
  const double latest = memories_.Value(memories_.MemoryCount());
  memories_.AddMemory(std::string_view(GeneralNumberText(latest)), line, true);
  window_.memories().SetListIndex(-1);
}

void CalculationDriver::SolveWithSimplex() {
  // What follows an equation's first comma are the search options, not part of the equation.
  std::string options;
  if (const std::size_t comma = state_.ExpressionInput.find(',');
      comma != std::string::npos &&
      std::string_view(state_.ExpressionInput).substr(0, comma).find('=') != std::string::npos) {
    options = state_.ExpressionInput.substr(comma + 1);
    state_.ExpressionInput.resize(comma);
  }
  std::unique_ptr<SimplexWindowView> view =
      simplexViews_ ? simplexViews_() : std::make_unique<MemorySimplexWindow>();
  SimplexWindow simplex(state_, evaluator_, *view, platform_, options_);
  simplex.Form_Load(state_.StatementText, options);
  if (!state_.BatchMode && !options_.QuickSimplex) {
    platform_.SetBusyCursor(false);
    platform_.ShowModal(simplex);
    simplex.Form_Unload();
  }
  if (simplex.BatchFailed()) outcome_.equationFailed = true;
}

void CalculationDriver::Calculate_Click() {
  const IniOperation operation(operationStore_);
  const RunOutcome outcome = RunCalculation();
  if (!outcome.failedInParenthesesCheck) SelectEntryLine();
}

void CalculationDriver::entryline_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  keyAscii = 0;
  Calculate_Click();
}

void CalculationDriver::SelectEntryLine() {
  TextBox& entry = window_.entryline();
  entry.SetSelStart(0);
  entry.SetSelLength(kSelectAll);
  entry.SetFocus();
}

}  // namespace torvane
