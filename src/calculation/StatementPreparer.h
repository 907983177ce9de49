#pragma once
// Prepares one statement for the evaluator: decides what kind of statement it is, replaces every
// constant reference in angle brackets by its value, and every chemistry request (MW, MOL%, WT%)
// by a reference to a memory that holds its answer, computing and storing the answer first.

#include <string>
#include <string_view>

#include "calculation/StatementState.h"
#include "engine/EvaluationIO.h"
#include "engine/RunFlags.h"

namespace torvane {

class ConstantLookup;
class FormulaParser;
class Memories;
class PlatformServices;

class StatementPreparer {
 public:
  StatementPreparer(StatementState& statement, EvaluationIO& io, const RunFlags& flags,
                    Memories& memories, ConstantLookup& constants, FormulaParser& formulas,
                    PlatformServices& platform)
      : statement_(statement),
        io_(io),
        flags_(flags),
        memories_(memories),
        constants_(constants),
        formulas_(formulas),
        platform_(platform) {}

  // Sets Kind, rewrites ExpressionText, may add memories and set
  // LastPreparedMemory. Throws CalculationFailure ("unclosed parentheses", or the chemistry's own
  // failures). An unresolved constant is reported here (in QuietMode in ErrorMessage, as no
  // message box is shown) and only marks the statement "error".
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
  const RunFlags& flags_;
  Memories& memories_;
  ConstantLookup& constants_;
  FormulaParser& formulas_;
  PlatformServices& platform_;
};

}  // namespace torvane
