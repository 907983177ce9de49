#include "engine/ReportEvaluationError.h"

#include <string>

#include "engine/MessageTexts.h"
#include "forms/PlatformServices.h"

namespace torvane {

void ReportEvaluationError(CalculationState& state, PlatformServices* platform,
                           std::string_view description) noexcept {
  try {
    if (state.ErrorMessage.empty()) {
      state.ErrorMessage = std::string(text::kCantEvaluate) + std::string(description);
    }
    if (!state.QuietMode && platform != nullptr) {
      platform->ShowMessage(state.ErrorMessage, MessageIcon::Exclamation, kProgramTitle);
    }
    if (!state.LogFileName.empty() && state.Trace != nullptr) {
      state.Trace->WriteLine("#5,error " + std::string(description));
    }
  } catch (...) {
    // Reporting must never fail the caller.
  }
}

}  // namespace torvane
