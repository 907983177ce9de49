#pragma once
// The state that the evaluator, the driver, the preprocessing, the chemistry and the simplex
// search share by reference: one instance per session.

#include <string>

#include "engine/EntryKind.h"

namespace torvane {

class DebugSink;

// Stands for "no result" (a cancelled or run-away equation).
inline constexpr double kNoValue = 9.9E+99;

enum class EvaluationMode { Direct, Solve };

struct CalculationState {
  // Evaluator interface.
  std::string ExpressionInput;
  EvaluationMode Mode = EvaluationMode::Direct;
  double XValue = 0;
  double EvaluationError = 0;
  std::string ErrorMessage;
  double SimplexStep = 0;
  bool TraceOn = false;
  DebugSink* Trace = nullptr;  // developer trace sink; none by default

  // Statement state of the calculation pipeline.
  std::string ExpressionText;
  std::string StatementText;
  std::string FormulaText;
  EntryKind Kind = EntryKind::Calc;
  int LastPreparedMemory = 0;
  int CalculationDigits = 0;

  // Mode flags.
  bool QuietMode = false;  // no message boxes and no clipboard while set
  bool BatchMode = false;  // a command-line or requested calculation is running
  std::string LogFileName;
};

}  // namespace torvane
