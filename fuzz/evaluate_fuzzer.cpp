// EvaluateExpression on any text, in direct and in solve mode, with any X: it either gives a
// finite number or fails with a CalculationFailure that reports itself with a text. With the
// significant figures tracked, the outcome is the same as without: "{" and "}" stand for the
// brackets around database text, which are marked exact while figures are tracked (as the
// statement's preparation marks them) and plain brackets otherwise; other marks never reach
// the evaluator.
//
// Input: the expression, then (read from the end) mode, trace switch, precision tracking, X and
// the simplex step.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/CalculationFailure.h"
#include "engine/Evaluator.h"
#include "engine/Precision.h"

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
  const bool tracking = input.ConsumeBool();
  io.XValue = FiniteX(input);
  io.SimplexStep = input.ConsumeBool() ? 1 : 0;
  const EvaluationIO start = io;
  std::string text = input.ConsumeRemainingBytesAsString();
  RemoveExactMarks(text);
  std::string plain;
  std::string marked;
  for (char c : text) {
    plain += c == '{' ? '(' : c == '}' ? ')' : c;
    if (c == '{') {
      marked += std::string("(") + kExactBegin;
    } else if (c == '}') {
      marked += std::string(1, kExactEnd) + ")";
    } else {
      marked += c;
    }
  }
  io.ExpressionInput = tracking ? marked : plain;

  Evaluator evaluator(io, trace, memories);
  evaluator.TrackPrecision(tracking);
  bool failed = false;
  try {
    evaluator.EvaluateExpression();
  } catch (const CalculationFailure& failure) {
    fuzzing::Require(!failure.Report().empty(), "a failure is reported with a text");
    failed = true;
  }
  if (!failed) {
    if (io.Mode == EvaluationMode::Direct) {
      fuzzing::Require(std::isfinite(io.XValue), "a result is a finite number");
      fuzzing::Require(io.EvaluationError == 0, "direct mode has no residual");
    } else {
      fuzzing::Require(io.XValue == start.XValue, "solve mode leaves X alone");
      fuzzing::Require(std::isfinite(io.EvaluationError) && io.EvaluationError >= 0,
                       "a residual is a finite size");
    }
    fuzzing::Require(std::isfinite(io.SimplexStep), "the simplex step stays a number");
  }
  if (!tracking) return 0;

  // The figures only ride beside the values: untracked, the same text gives the same.
  static const TraceSettings noTrace;
  EvaluationIO untrackedIO = start;
  untrackedIO.ExpressionInput = plain;
  Evaluator untracked(untrackedIO, noTrace, memories);
  bool untrackedFailed = false;
  try {
    untracked.EvaluateExpression();
  } catch (const CalculationFailure&) {
    untrackedFailed = true;
  }
  fuzzing::Require(failed == untrackedFailed, "tracking the figures makes nothing fail");
  if (failed) return 0;
  const bool same = io.Mode == EvaluationMode::Direct
                        ? untrackedIO.XValue == io.XValue
                        : untrackedIO.EvaluationError == io.EvaluationError;
  fuzzing::Require(same, "tracking the figures changes no value");
  return 0;
}
