#pragma once
// Calculates entry lines: the digits directive, bracket normalisation and checks, the trace
// switch, the comment, and each statement between ";" prepared, then evaluated, solved as an
// equation, answered with a molar mass or by recalling a memory. It takes the line and a state
// and gives a result; it reads and writes no window.
//
//   Calculator calculator({ini, files, lists, elements, options, solver});
//   CalculatorState state;
//   RunResult result = calculator.Run("1+1; 2*M1", state);
//   // result.NewEntries(state.memories): M1 = 2 (1+1), M2 = 4 (2*M1), M3 = 4 (the whole line)
//
// One calculator serves one thread; its states may be many.

#include <string_view>

#include "calculation/CalculatorState.h"
#include "calculation/RunResult.h"
#include "chemistry/FormulaParser.h"
#include "lists/ConstantLookup.h"

namespace torvane {

class CalculationDialogs;
class DatabaseLists;
class ElementTable;
class EquationSolver;
class IniAccess;
struct Options;
struct ProgramFiles;

// What a calculator reads: the database through the INI access of its thread, the key lists
// and radicals, the element table, the options, and the equation solver.
struct CalculatorParts {
  IniAccess& ini;
  const ProgramFiles& files;
  DatabaseLists& lists;
  const ElementTable& elements;
  const Options& options;
  EquationSolver& solver;
};

class Calculator {
 public:
  explicit Calculator(const CalculatorParts& parts);
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  // Calculates line in state. Never throws: a failure ends the line and is in the result.
  // Messages for the person go to dialogs (none: nothing is shown, as when the state is quiet).
  RunResult Run(std::string_view line, CalculatorState& state,
                CalculationDialogs* dialogs = nullptr);

  // The formula reader the calculation uses, for views that show a formula's composition.
  FormulaParser& Formulas() { return formulas_; }

 private:
  CalculatorParts p_;
  FormulaParser formulas_;
  ConstantLookup constants_;
};

}  // namespace torvane
