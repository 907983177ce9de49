#pragma once

#include <string_view>

#include "engine/CalculationState.h"

namespace torvane {

class PlatformServices;

// Shows the failure of a calculation: ErrorMessage, or "Can't evaluate this expression: " and the
// failure's description when ErrorMessage is empty (ErrorMessage then keeps that text), in a
// message box with the exclamation icon unless QuietMode is set. Never fails.
void ReportEvaluationError(CalculationState& state, PlatformServices* platform,
                           std::string_view description) noexcept;

}  // namespace torvane
