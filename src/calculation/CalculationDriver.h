#pragma once
// Turns the text of the entry line into results: the digits directive, bracket normalisation and
// checks, the trace switch, the comment, and each statement between ";" prepared, then
// evaluated, solved as an equation, answered with a molar mass or by recalling a memory.

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/CalculationState.h"

namespace torvane {

class Evaluator;
class FormulaParser;
class IniFileStore;
class MainWindowView;
class Memories;
class PlatformServices;
class SignificantDigits;
class SimplexWindowView;
class StatementPreparer;
struct Options;

// How a run ended.
struct RunOutcome {
  bool failed = false;                    // a failure was reported and ended the line
  bool failedInParenthesesCheck = false;  // the caret stays at the error
  bool skippedStatement = false;          // an unresolved constant skipped a statement
  bool equationFailed = false;            // an equation's search failed (reported)
};

class CalculationDriver {
 public:
  using SimplexViewFactory = std::function<std::unique_ptr<SimplexWindowView>()>;

  CalculationDriver(CalculationState& state, Evaluator& evaluator, Memories& memories,
                    StatementPreparer& preparer, FormulaParser& formulas, SignificantDigits& digits,
                    const Options& options, MainWindowView& window, PlatformServices& platform,
                    SimplexViewFactory simplexViews)
      : state_(state),
        evaluator_(evaluator),
        memories_(memories),
        preparer_(preparer),
        formulas_(formulas),
        digits_(digits),
        options_(options),
        window_(window),
        platform_(platform),
        simplexViews_(std::move(simplexViews)) {}

  // Calculates the entry line. Never throws: every failure is reported inside.
  RunOutcome RunCalculation();
  // Calculates the entry line as one top-level operation of the INI store (when one is set).
  void Calculate_Click();
  void SetOperationStore(IniFileStore* store) { operationStore_ = store; }
  void entryline_KeyPress(int& keyAscii);
  // Selects the whole entry line for overtyping.
  void SelectEntryLine();
  // Solves the prepared equation in X; the result is left in XValue (NoValue for none) and
  // EvaluationError.
  void SolveWithSimplex();

  const RunOutcome& LastOutcome() const { return outcome_; }

 private:
  void ApplyDigitsDirective(std::string& line);
  void CheckBrackets(const std::string& text, char open, char close, int maxDepth,
                     std::string_view message);
  bool ToggleTrace();
  void ProcessStatement();
  void Calculate();
  void RecallMemory();
  void AddSummaryMemory(const std::string& line);

  CalculationState& state_;
  Evaluator& evaluator_;
  Memories& memories_;
  StatementPreparer& preparer_;
  FormulaParser& formulas_;
  SignificantDigits& digits_;
  const Options& options_;
  MainWindowView& window_;
  PlatformServices& platform_;
  SimplexViewFactory simplexViews_;
  IniFileStore* operationStore_ = nullptr;

  RunOutcome outcome_;
  // Created empty when the trace is switched on; nothing is written. Made only then, as a file
  // stream sets up the C++ locale, which the one-shot start need not pay for.
  std::optional<std::ofstream> traceFile_;
};

}  // namespace torvane
