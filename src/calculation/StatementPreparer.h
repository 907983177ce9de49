#pragma once
// Prepares one statement for the evaluator: decides what kind of statement it is, replaces every
// constant reference in angle brackets by its value, and every chemistry request (MW, MOL%, WT%)
// by a reference to a memory that holds its answer, computing and storing the answer first.

#include <string>
#include <string_view>

#include "engine/CalculationState.h"

namespace torvane {

class DataLists;
class FormulaParser;
class Memories;
class PlatformServices;

class StatementPreparer {
 public:
  StatementPreparer(CalculationState& state, Memories& memories, DataLists& lists,
                    FormulaParser& formulas, PlatformServices& platform)
      : state_(state), memories_(memories), lists_(lists), formulas_(formulas), platform_(platform) {}

  // Sets state.Kind, rewrites state.ExpressionText, may add memories and set
  // LastPreparedMemory. Throws CalculationFailure ("unclosed parentheses", or the chemistry's own
  // failures). An unresolved constant is reported here and only marks the statement "error".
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

  CalculationState& state_;
  Memories& memories_;
  DataLists& lists_;
  FormulaParser& formulas_;
  PlatformServices& platform_;
};

}  // namespace torvane
