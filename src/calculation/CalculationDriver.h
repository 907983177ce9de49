#pragma once
// Turns the text of the entry line into results: the digits directive, bracket normalisation and
// checks, the trace switch, the comment, and each statement between ";" prepared, then
// evaluated, solved as an equation, answered with a molar mass or by recalling a memory.

#include <fstream>
#include <optional>
#include <string>

#include "calculation/StatementState.h"
#include "engine/EvaluationIO.h"
#include "engine/Fault.h"
#include "engine/RunFlags.h"
#include "engine/TraceSettings.h"

namespace torvane {

class EquationSolver;
class Evaluator;
class FormulaParser;
class MainWindowView;
class Memories;
class PlatformServices;
class SignificantDigits;
class StatementPreparer;

// How a run ended.
struct RunOutcome {
  bool failed = false;                    // a failure was reported and ended the line
  bool failedInParenthesesCheck = false;  // the caret stays at the error
  bool skippedStatement = false;          // an unresolved constant skipped a statement
  bool equationFailed = false;            // an equation's search failed (reported)
  std::string skippedReport;              // QuietMode: what the first skipped statement reported
};

// The parts of the session a calculation works with.
struct DriverParts {
  StatementState& statement;
  EvaluationIO& io;
  RunFlags& flags;
  TraceSettings& trace;
  Evaluator& evaluator;
  Memories& memories;
  StatementPreparer& preparer;
  FormulaParser& formulas;
  SignificantDigits& digits;
  EquationSolver& solver;
  MainWindowView& window;
  PlatformServices& platform;
};

class CalculationDriver {
 public:
  explicit CalculationDriver(const DriverParts& parts) : p_(parts) {}

  // Calculates the entry line. Never throws: every failure is reported inside.
  RunOutcome RunCalculation();
  const RunOutcome& LastOutcome() const { return outcome_; }

 private:
  void ApplyDigitsDirective(std::string& line);
  void CheckBrackets(const std::string& text, char open, char close, int maxDepth, Fault fault);
  bool ToggleTrace();
  void ProcessStatement();
  void Calculate();
  void SolveEquation();
  void RecallMemory();
  void AddSummaryMemory(const std::string& line);

  DriverParts p_;
  RunOutcome outcome_;
  // Created empty when the trace is switched on; nothing is written. Made only then, as a file
  // stream sets up the C++ locale, which the one-shot start need not pay for.
  std::optional<std::ofstream> traceFile_;
};

}  // namespace torvane
