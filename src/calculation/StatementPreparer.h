#pragma once
// Prepares one statement for the evaluator: decides what kind of statement it is, replaces every
// constant reference in angle brackets by its value, and every chemistry request (MW, MOL%, WT%)
// by a reference to a memory that holds its answer, computing and storing the answer first.

#include <string>
#include <string_view>

#include "calculation/CalculatorState.h"

namespace torvane {

class ConstantLookup;
class FormulaParser;

// What preparing a statement hands to the line in hand.
class StatementEvents {
 public:
  virtual ~StatementEvents() = default;
  // Stores a memory, echoed as every result is.
  virtual void StoreMemory(double value, std::string_view formula) = 0;
  // A constant reference that names no constant; the statement is skipped.
  virtual void ConstantNotFound(std::string_view name) = 0;
};

class StatementPreparer {
 public:
  StatementPreparer(CalculatorState& state, ConstantLookup& constants, FormulaParser& formulas,
                    StatementEvents& events)
      : statement_(state.statement),
        io_(state.io),
        memories_(state.memories),
        evaluator_(state.evaluator),
        constants_(constants),
        formulas_(formulas),
        events_(events) {}

  // Sets Kind, rewrites ExpressionText, may add memories and set
  // LastPreparedMemory. Throws CalculationFailure ("unclosed parentheses", or the chemistry's own
  // failures). An unresolved constant is reported to the events and only marks the statement
  // "error".
  void PrepareStatement();

  void AddConstantMemory(std::string_view name, std::string_view valueText);
  // Stores "MW(" + StatementText + ")"; nothing for a mass of 0.
  void AddMolarMassMemory(double mass);
  void AddPercentMemory(double percent, std::string_view argument);

 private:
  void Classify();
  bool ReplaceConstants();
  void ReplaceMolarMasses();
  void ReplacePercentages(bool countAtoms);
  // 0-based position of the ")" that closes the "(" at open; fails when the text ends first.
  std::size_t ClosingParenthesis(std::size_t open) const;
  int PercentRequest(const std::string& argument, bool countAtoms);

  StatementState& statement_;
  EvaluationIO& io_;
  const Memories& memories_;
  const Evaluator& evaluator_;  // whether it tracks precision: then database text is marked
  ConstantLookup& constants_;
  FormulaParser& formulas_;
  StatementEvents& events_;
};

}  // namespace torvane
