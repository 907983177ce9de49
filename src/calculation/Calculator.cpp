#include "calculation/Calculator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "calculation/CalculationDialogs.h"
#include "calculation/EquationSolver.h"
#include "calculation/ExpressionChecks.h"
#include "calculation/StatementPreparer.h"
#include "chemistry/ElementTable.h"
#include "config/DatabaseFileProblem.h"
#include "engine/CalculationFailure.h"
#include "engine/DebugSink.h"
#include "engine/MessageTexts.h"
#include "engine/NumberText.h"
#include "engine/Precision.h"
#include "lists/DatabaseLists.h"
#include "text/PastedCharacters.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// Creates the trace file empty, as the trace switch does: nothing is ever written into it.
bool CreateEmptyFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// One entry line being calculated in a state: the steps of the line and of each statement, and
// the record of what they leave for the front end to show.
class LineRun : private StatementEvents {
 public:
  LineRun(const CalculatorParts& parts, CalculatorState& state, FormulaParser& formulas,
          ConstantLookup& constants, CalculationDialogs* dialogs)
      : parts_(parts),
        state_(state),
        formulas_(formulas),
        solver_(parts.solver),
        dialogs_(state.flags.QuietMode ? nullptr : dialogs),
        preparer_(state, constants, formulas, *this) {
    result_.firstNewEntry = state.memories.Entries().size();
  }

  RunResult Run(std::string_view typed);

 private:
  void ApplyDigitsDirective(const std::string& line);
  void CheckBrackets(const std::string& text, char open, char close, int maxDepth, Fault fault);
  bool ToggleTrace();
  void ProcessStatement();
  void Calculate();
  void SolveEquation();
  void RecallMemory();
  void AddSummaryMemory(const std::string& line);
  void CheckTypedNumbers(std::string_view expression, bool equation);
  [[noreturn]] void FailOnName(std::string_view expression, const Word& word);
  bool ReadsAsFormula(const std::string& text);
  void Fail(CalculationFailure failure);

  // The digits a result is shown with and the significant figures it counts with afterwards.
  struct ResultDigits {
    int digits;
    int figures;  // 0: exact
  };
  ResultDigits DigitsOfResult(bool equation) const;
  bool DigitsFromInput() const { return state_.evaluator.TracksPrecision(); }
  void StoreResult(double value, std::string_view formula, ResultDigits digits);
  void StoreMemory(double value, std::string_view formula) override;
  void ConstantNotFound(std::string_view name) override;
  void CopyToClipboard(std::string text);
  void Show(std::string_view text, MessageIcon icon);
  void TraceError(const CalculationFailure& failure);

  const CalculatorParts& parts_;
  CalculatorState& state_;
  FormulaParser& formulas_;
  EquationSolver& solver_;
  CalculationDialogs* dialogs_;
  StatementPreparer preparer_;
  RunResult result_;
};

RunResult LineRun::Run(std::string_view typed) {
  SignificantDigits& digits = state_.digits;
  SignificantDigits::Saved saved = digits.Save();
  try {
    std::string line(TrimBlanks(typed));
    if (line != typed) result_.entryText = line;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) {
      ApplyDigitsDirective(line);
      if (hash == 0) saved = digits.Save();  // a line that starts with "#" keeps the setting
      line.resize(hash);  // everything from the "#" on is dropped, later statements too
      result_.entryText = line;
    }
    state_.statement.CalculationDigits = digits.Digits();
    // A digits directive decides for its line, also over "Digits from Input".
    state_.evaluator.TrackPrecision(digits.FromInput() && hash == std::string::npos);

    std::string& statement = state_.statement.StatementText;
    statement.assign(TrimBlanks(line));
    NormalizePastedCharacters(statement);  // CuSO4·5H2O and H₂O as pasted from documents
    // The marks of exact database text are the calculation's own: typed or sent (CALC=%0E),
    // they would split numbers while figures are tracked.
    RemoveExactMarks(statement);
    ReplaceAll(statement, "{", "(");
    ReplaceAll(statement, "[", "(");
    ReplaceAll(statement, "}", ")");
    ReplaceAll(statement, "]", ")");
    ReplaceAll(statement, "**", "^");
    CheckBrackets(statement, '(', ')', -1, Fault::UnmatchedParentheses);
    CheckBrackets(statement, '<', '>', 1, Fault::UnmatchedConstantBrackets);

    if (!ToggleTrace()) {
      // The line without its comment, then each statement between ";".
      const std::string withoutComment = statement.substr(0, statement.find('\''));
      // Read in place: copying the rest of a long line for every statement would cost its
      // square.
      const std::string_view rest(withoutComment);
      for (std::size_t from = 0; from <= rest.size();) {
        const std::size_t semicolon = std::min(rest.find(';', from), rest.size());
        statement.assign(TrimBlanks(rest.substr(from, semicolon - from)));
        from = semicolon + 1;
        if (!statement.empty()) ProcessStatement();
      }
      AddSummaryMemory(withoutComment);
    }
  } catch (const std::exception& fault) {
    Fail(FailureOf(fault));
  } catch (...) {
    Fail(CalculationFailure(Fault::Unexpected, "unexpected failure"));
  }
  if (result_.report.empty()) result_.report = result_.skippedReport;
  result_.calculationDigits = state_.statement.CalculationDigits;
  digits.Restore(saved);
  return std::move(result_);
}

// The line ends here; its front end shows the failure.
void LineRun::Fail(CalculationFailure failure) {
  // Without a main file no symbol is an element: say what is missing instead.
  if (failure.Kind() == Fault::AtomicNumberNotFound && parts_.elements.Count() == 0) {
    if (std::string problem = DatabaseFileProblem(parts_.files, false); !problem.empty()) {
      failure = CalculationFailure(Fault::NoDatabase, std::move(problem));
    }
  }
  RunFailure& failed = result_.failure.emplace();
  failed.kind = failure.Kind();
  failed.text = failure.Report();
  failed.caret = failure.Position();
  result_.report = failed.text;
  TraceError(failure);
}

void LineRun::TraceError(const CalculationFailure& failure) {
  const TraceSettings& trace = state_.trace;
  if (!trace.LogFileName.empty() && trace.Trace != nullptr) {
    trace.Trace->WriteLine("#5,error " + failure.Text());
  }
}

void LineRun::Show(std::string_view text, MessageIcon icon) {
  if (dialogs_ != nullptr) dialogs_->ShowMessage(text, icon);
}

// "#" and one digit: the number of significant digits ("#" alone, or a non-digit, means all).
void LineRun::ApplyDigitsDirective(const std::string& line) {
  const std::size_t hash = line.find('#');
  const char next = hash + 1 < line.size() ? line[hash + 1] : '\0';
  state_.digits.SetDigits(next >= '0' && next <= '9' ? next - '0' : 0);
  state_.digits.BuildSignificantFormat();
  if (hash == 0) Show(text::DigitsConfirmation(state_.digits.Digits()), MessageIcon::Exclamation);
}

// Fails when the brackets do not balance (or nest deeper than maxDepth, when it is not -1). A
// failed parentheses check puts the caret just after the offending closing bracket, or at the
// end of the text; after the other check the whole line is selected, as after any failure.
void LineRun::CheckBrackets(const std::string& text, char open, char close, int maxDepth,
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
  CalculationFailure failure(fault);
  if (open == '(') failure.SetPosition(static_cast<int>(reached));
  throw failure;
}

// A line holding "testing" switches the developer trace and is not calculated.
bool LineRun::ToggleTrace() {
  TraceSettings& trace = state_.trace;
  if (state_.flags.QuietMode || !Contains(state_.statement.StatementText, "testing")) {
    return false;
  }
  result_.entryText = "";
  state_.statement.StatementText.clear();
  trace.TraceOn = !trace.TraceOn;
  if (trace.TraceOn) {
    trace.LogFileName =
        dialogs_ == nullptr
            ? std::string()
            : dialogs_->InputBox(text::kLogFilePrompt, text::kLogFileTitle, text::kLogFileProposal);
    if (!trace.LogFileName.empty() && !CreateEmptyFile(trace.LogFileName)) {
      std::string name = std::move(trace.LogFileName);
      trace.LogFileName.clear();
      Raise(Fault::TraceFileNotCreated, std::move(name));
    }
  } else {
    Show(text::LogFileClosed(trace.LogFileName), MessageIcon::None);
    trace.LogFileName.clear();
  }
  return true;
}

void LineRun::ProcessStatement() {
  StatementState& statement = state_.statement;
  EvaluationIO& io = state_.io;
  statement.LastPreparedMemory = 0;
  // A Tab or "|" may carry a label; it stays in the statement but is not calculated.
  std::string expression = statement.StatementText;
  expression.resize(std::min(expression.size(), expression.find('\t')));
  expression.resize(std::min(expression.size(), expression.find('|')));
  io.ExpressionText = RemoveSpaces(expression);
  preparer_.PrepareStatement();
  if (statement.Kind == EntryKind::Error) {
    if (!result_.skippedStatement) result_.skippedReport = result_.report;
    result_.skippedStatement = true;
    return;
  }
  if (statement.Kind == EntryKind::Mem) {
    // "M" and a number recalls a memory that exists, never another one ("M" alone: memory 1).
    const std::string_view digits = std::string_view(io.ExpressionText).substr(1);
    const double requested = digits.empty() ? 1 : NumberAtStart(digits);
    if (!(requested >= 1 && requested <= kMaxMemories) ||
        !state_.memories.Exists(static_cast<int>(requested))) {
      Raise(Fault::MemoryDoesNotExist, GeneralNumberText(requested));
    }
    if (state_.flags.QuietMode) statement.Kind = EntryKind::Calc;
  }
  if (statement.Kind == EntryKind::Form) {
    statement.FormulaText = io.ExpressionText;
    if (DigitsFromInput()) RemoveExactMarks(statement.FormulaText);
    const MassResult mass = formulas_.MolarMass(statement.FormulaText);
    // A text that is no formula (the lone E of 2E3) is calculated after all; what the formula
    // reader added up before it saw so is no molar mass of the text.
    if (!mass.isFormula) statement.Kind = EntryKind::Calc;
    if (mass.isFormula && mass.mass != 0) {
      state_.evaluator.SetFirstValue(mass.mass);
      preparer_.AddMolarMassMemory(mass.mass);
    }
  }
  if (statement.Kind == EntryKind::Calc) Calculate();
  if (statement.Kind == EntryKind::Mem) RecallMemory();
}

void LineRun::Calculate() {
  EvaluationIO& io = state_.io;
  state_.statement.FormulaText.clear();
  CheckTypedNumbers(io.ExpressionText,
                    Contains(io.ExpressionText, "=") && io.ExpressionText.back() != '=');
  MakeUpperCase(io.ExpressionText);
  if (io.ExpressionText.starts_with("-L")) {
    io.ExpressionText.insert(0, DigitsFromInput() ? kExactZero : std::string_view("0"));
  }
  io.ExpressionInput = io.ExpressionText;
  io.EvaluationError = 0;
  const std::string& text = io.ExpressionText;
  // An evaluation makes what an earlier statement reported obsolete for the answer.
  result_.report.clear();
  if (Contains(text, "=") && text.back() != '=') {
    io.Mode = EvaluationMode::Solve;
    state_.evaluator.ForgetFewestFigures();
    SolveEquation();
  } else {
    io.XValue = state_.shown.X();
    state_.evaluator.SetXFigures(state_.shown.Figures());  // X counts as the result it shows
    io.Mode = EvaluationMode::Direct;
    state_.evaluator.EvaluateExpression();
  }
  const int prepared = state_.statement.LastPreparedMemory;
  // A statement that only names a stored memory (a lone MW(...)) stores nothing twice.
  if ((prepared == 0 || state_.memories.Value(prepared) != io.XValue) && !IsNoValue(io.XValue)) {
    const ResultDigits digits = DigitsOfResult(io.Mode == EvaluationMode::Solve);
    StoreResult(io.XValue, state_.statement.StatementText, digits);
    state_.shown.Show(io.XValue, io.EvaluationError, digits.figures);
    result_.resultShown = true;
  }
}

// Without "Digits from Input" a result is shown with the digits setting and counts with the
// digits it is shown with. With it, a result has the figures its measured input carries, and
// one made of exact numbers only keeps the setting and stays exact. An equation's solution has
// the fewest figures of the measured numbers in it. The display takes 1 to 9 figures.
LineRun::ResultDigits LineRun::DigitsOfResult(bool equation) const {
  const int setting = state_.digits.Shown();
  if (!DigitsFromInput()) return {setting, setting};
  const Evaluator& evaluator = state_.evaluator;
  const int figures = equation ? evaluator.FewestFigures() : evaluator.FirstPrecision().figures;
  if (figures >= Precision::kExact) return {setting, 0};
  const int shown = std::clamp(figures, 1, SignificantDigits::kMostDigits);
  return {shown, shown};
}

// What the evaluator would read as a number the person did not mean fails the statement: a
// decimal comma (not in an equation, whose options follow a comma), and a name that is no
// number. Only the part of an equation before its options is looked at.
void LineRun::CheckTypedNumbers(std::string_view expression, bool equation) {
  if (equation) {
    if (const std::size_t comma = expression.find(',');
        comma != std::string_view::npos &&
        expression.substr(0, comma).find('=') != std::string_view::npos) {
      expression = expression.substr(0, comma);
    }
  } else if (const std::optional<std::string> comma = DecimalCommaIn(expression)) {
    Raise(Fault::DecimalComma, *comma);
  }
  if (const std::optional<Word> word = FirstNameThatIsNoNumber(expression)) {
    FailOnName(expression, *word);
  }
}

// Says what the name likely meant: the molar mass of a formula, or of a hydrate written with
// "*" where the hydrate dot belongs (CuSO4*5H2O).
void LineRun::FailOnName(std::string_view expression, const Word& word) {
  const std::string name(expression.substr(word.position, word.length));
  const std::size_t after = word.position + word.length;
  if (after + 1 < expression.size() && expression[after] == '*' && expression[after + 1] >= '0' &&
      expression[after + 1] <= '9') {
    std::size_t end = after + 1;
    while (end < expression.size() &&
           (std::isalnum(static_cast<unsigned char>(expression[end])) || expression[end] == '.'))
      ++end;
    const std::string_view water = expression.substr(after + 1, end - after - 1);
    const std::string hydrate = name + "." + std::string(water);
    const bool namesAFormula = std::any_of(water.begin(), water.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
    if (namesAFormula && ReadsAsFormula(hydrate)) {
      Raise(Fault::NameIsNoNumber, text::HydrateIsNoNumber(name, hydrate));
    }
  }
  if (ReadsAsFormula(name)) Raise(Fault::NameIsNoNumber, text::FormulaIsNoNumber(name));
  Raise(Fault::NameIsNoNumber, text::NameIsNoNumber(name));
}

bool LineRun::ReadsAsFormula(const std::string& text) {
  try {
    const MassResult mass = formulas_.MolarMass(text);
    return mass.isFormula && mass.mass > 0;
  } catch (const std::exception&) {
    return false;
  }
}

// The search options of an equation are what follows the first comma of the statement as typed,
// its label included; the part of the expression after its first comma is never evaluated.
void LineRun::SolveEquation() {
  EvaluationIO& io = state_.io;
  if (const std::size_t comma = io.ExpressionInput.find(',');
      comma != std::string::npos &&
      std::string_view(io.ExpressionInput).substr(0, comma).find('=') != std::string::npos) {
    io.ExpressionInput.resize(comma);
  }
  const std::string& statement = state_.statement.StatementText;
  const std::size_t comma = statement.find(',');
  const std::string_view options = comma == std::string::npos
                                       ? std::string_view()
                                       : std::string_view(statement).substr(comma + 1);
  const EquationContext context{io, state_.flags, state_.trace, state_.evaluator, dialogs_};
  const EquationOutcome outcome = solver_.Solve(context, statement, options);
  if (!outcome.failed) return;
  result_.equationFailed = true;
  if (!outcome.report) return;
  result_.report = outcome.report->Report();
  TraceError(*outcome.report);
  Show(result_.report, MessageIcon::Exclamation);
}

// "M" and a number: shows that memory at the top of the list and copies it.
void LineRun::RecallMemory() {
  const Memories& memories = state_.memories;
  const double requested = NumberAtStart(std::string_view(state_.io.ExpressionText).substr(1)) - 1;
  const int count = memories.MemoryCount();
  const int k = static_cast<int>(std::max(std::min(requested, count - 1.0), 0.0));
  result_.memoriesTopLine = static_cast<int>(memories.Entries().size()) - k - 1;
  // With "Digits from Input" a memory is copied as it is listed, with its own digits.
  CopyToClipboard(DigitsFromInput()
                      ? SignificantDigits::Format(memories.Value(k + 1), memories.Digits(k + 1))
                      : state_.digits.FormatSignificant(memories.Value(k + 1)));
}

// A line of several statements also stores its last result under the whole line.
void LineRun::AddSummaryMemory(const std::string& line) {
  const Memories& memories = state_.memories;
  if (!Contains(line, ";") || memories.MemoryCount() == state_.statement.LastPreparedMemory) return;
  // Passed through its general text form, as a value read back from the list would be.
  const std::optional<double> latest =
      ParseNumber(GeneralNumberText(memories.Value(memories.MemoryCount())));
  if (!latest) Raise(Fault::NotANumber);
  const int number = memories.MemoryCount();
  // The same value, shown and counted as the result it sums up.
  StoreResult(*latest, line,
              DigitsFromInput() ? ResultDigits{memories.Digits(number), memories.Figures(number)}
                                : ResultDigits{state_.digits.Shown(), Memories::kFiguresAsShown});
  result_.clearMemorySelection = true;
}

// Every result is echoed: the list shows it at its top, the entry line holds its formula and
// the clipboard its text.
void LineRun::StoreResult(double value, std::string_view formula, ResultDigits digits) {
  const MemoryEntry& entry = state_.memories.Add(value, formula, digits.digits, digits.figures);
  result_.memoriesTopLine = 0;
  result_.entryText = entry.formula;
  CopyToClipboard(entry.Text());
}

// Molar masses, percentages and constants: values of the database, which are exact.
void LineRun::StoreMemory(double value, std::string_view formula) {
  StoreResult(value, formula, {state_.digits.Shown(), 0});
}

void LineRun::ConstantNotFound(std::string_view name) {
  const std::string message = text::ConstantNotFound(name);
  result_.report = message;
  Show(message, MessageIcon::None);
}

void LineRun::CopyToClipboard(std::string text) {
  if (state_.flags.QuietMode) return;
  result_.clipboard = std::move(text);
}

}  // namespace

Calculator::Calculator(const CalculatorParts& parts)
    : p_(parts),
      formulas_(parts.elements, parts.lists, parts.options),
      constants_(parts.ini, parts.files, parts.lists) {}

RunResult Calculator::Run(std::string_view line, CalculatorState& state,
                          CalculationDialogs* dialogs) {
  p_.lists.BeforeCalculation();
  LineRun run(p_, state, formulas_, constants_, dialogs);
  return run.Run(line);
}

}  // namespace torvane
