// EvaluateExpression on any text, in direct and in solve mode, with any X: it either gives a
// finite number or fails with a CalculationFailure that the report turns into a message.
//
// Input: the expression, then (read from the end) mode, trace switch, X and the simplex step.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/CalculationFailure.h"
#include "engine/Evaluator.h"
#include "engine/ReportEvaluationError.h"

namespace {

using namespace torvane;

// X as the driver and the simplex search hand it over: always a finite number.
double FiniteX(FuzzedDataProvider& input) {
  static constexpr double kTypical[] = {0, 1, -1, 2, 0.5, 1e-300, -1e300, 170, 171, 1e25};
  if (input.ConsumeBool()) return input.PickValueInArray(kTypical);
  const double x = input.ConsumeFloatingPoint<double>();
  return std::isfinite(x) ? x : 0;
}

MemoryRegisters SomeMemories() {
  MemoryRegisters memories{};
  for (int i = 1; i <= kMaxMemories; ++i)
    memories.Set(i, static_cast<double>(i) * 1.5);
  memories.Set(7, -1e300);
  return memories;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const MemoryRegisters memories = SomeMemories();
  static fuzzing::DiscardingSink sink;
  FuzzedDataProvider input(data, size);
  EvaluationIO io;
  io.Mode = input.ConsumeBool() ? EvaluationMode::Solve : EvaluationMode::Direct;
  TraceSettings trace;
  trace.TraceOn = input.ConsumeIntegralInRange(0, 7) == 7;  // slow: one input in eight
  trace.Trace = &sink;
  io.XValue = FiniteX(input);
  io.SimplexStep = input.ConsumeBool() ? 1 : 0;
  const double xBefore = io.XValue;
  io.ExpressionInput = input.ConsumeRemainingBytesAsString();

  Evaluator evaluator(io, trace, memories);
  try {
    evaluator.EvaluateExpression();
  } catch (const CalculationFailure& failure) {
    RunFlags quiet;
    quiet.QuietMode = true;
    ReportEvaluationError(io, quiet, trace, nullptr, failure);
    fuzzing::Require(!io.ErrorMessage.empty(), "a failure is reported with a text");
    return 0;
  }
  fuzzing::Require(io.ErrorMessage.empty(), "a successful evaluation leaves no message");
  if (io.Mode == EvaluationMode::Direct) {
    fuzzing::Require(std::isfinite(io.XValue), "a result is a finite number");
    fuzzing::Require(io.EvaluationError == 0, "direct mode has no residual");
  } else {
    fuzzing::Require(io.XValue == xBefore, "solve mode leaves X alone");
    fuzzing::Require(std::isfinite(io.EvaluationError) && io.EvaluationError >= 0,
                     "a residual is a finite size");
  }
  fuzzing::Require(std::isfinite(io.SimplexStep), "the simplex step stays a number");
  return 0;
}
