#pragma once
// The statement being calculated, shared by the driver and the preparation.

#include <string>

#include "calculation/EntryKind.h"

namespace torvane {

struct StatementState {
  // The statement as typed (after bracket normalisation); it becomes the memory's formula.
  std::string StatementText;
  std::string FormulaText;  // the formula handed to the molar mass
  EntryKind Kind = EntryKind::Calc;
  int LastPreparedMemory = 0;  // the memory preparation created or reused, 0 if none
  int CalculationDigits = 0;   // the significant digits in effect for this calculation
};

}  // namespace torvane
