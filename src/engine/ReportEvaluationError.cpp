/*
 * Settles the one text a failed calculation leaves in io.ErrorMessage, which the message box then
 * shows, while the trace gets the failure's own text. FailureOf turns other exceptions into the
 * CalculationFailure that ReportEvaluationError takes.
 */
#include "engine/ReportEvaluationError.h"

#include <new>
#include <string>

#include "engine/MessageTexts.h"
#include "forms/DebugSink.h"
#include "forms/PlatformServices.h"

namespace torvane {

void ReportEvaluationError(EvaluationIO& io, const RunFlags& flags, const TraceSettings& trace,
                           PlatformServices* platform, const CalculationFailure& failure) noexcept {
  try {
    // A message is what the failing check stores; otherwise a step may have named itself.
    if (failure.IsMessage()) {
      io.ErrorMessage = failure.Text();
    } else if (io.ErrorMessage.empty()) {
      io.ErrorMessage = std::string(text::kCantEvaluate) + failure.Text();
    }
    if (!flags.QuietMode && platform != nullptr) {
      platform->ShowMessage(io.ErrorMessage, MessageIcon::Exclamation, kProgramTitle);
    }
    // Depends on a named log file and a sink, not on TraceOn, and QuietMode does not suppress it.
    if (!trace.LogFileName.empty() && trace.Trace != nullptr) {
      trace.Trace->WriteLine("#5,error " + failure.Text());
    }
  } catch (...) {
    // Reporting must never fail the caller.
  }
}

CalculationFailure FailureOf(const std::exception& fault) {
  // A failure that is already a CalculationFailure keeps its own text; only unrecognised
  // exceptions fall through to Unexpected with what().
  if (const auto* failure = dynamic_cast<const CalculationFailure*>(&fault)) return *failure;
  if (dynamic_cast<const std::bad_alloc*>(&fault) != nullptr) {
    return CalculationFailure(Fault::OutOfMemory);
  }
  if (dynamic_cast<const std::out_of_range*>(&fault) != nullptr) {
    return CalculationFailure(Fault::IndexOutOfRange);
  }
  return CalculationFailure(Fault::Unexpected, fault.what());
}

}  // namespace torvane
