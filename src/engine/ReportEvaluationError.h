#pragma once

#include "engine/CalculationFailure.h"
#include "engine/EvaluationIO.h"
#include "engine/RunFlags.h"
#include "engine/TraceSettings.h"

namespace torvane {

class PlatformServices;

// Shows the failure of a calculation: the failure's message, else ErrorMessage when a step named
// itself there, else "Can't evaluate this expression: " and the failure's description. ErrorMessage
// keeps the text shown. The message box (exclamation icon) is left out in QuietMode. Never fails.
void ReportEvaluationError(EvaluationIO& io, const RunFlags& flags, const TraceSettings& trace,
                           PlatformServices* platform, const CalculationFailure& failure) noexcept;

// The failure of any other kind of fault that ends a calculation (out of memory, ...).
CalculationFailure FailureOf(const std::exception& fault);

}  // namespace torvane
