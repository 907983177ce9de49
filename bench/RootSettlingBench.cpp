// Cost of settling a root search's end: the dearest case is an equation without a root, where
// every power of two of both signs is evaluated.

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/EvaluationIO.h"
#include "engine/Evaluator.h"
#include "engine/TraceSettings.h"
#include "simplex/EquationResidual.h"
#include "simplex/RootSettling.h"

namespace {

struct SettleCase {
  const char* equation;
  double end;  // where the quick search stops
  double startResidual;
};

const SettleCase kCases[] = {
    {"X^2=-1", -1.05367E-8, 1},                      // no root: the full scan
    {"EXP(X)=305182", 0, -305181},                   // no root near x* = 0, found in the scan
    {"X*(3*X)^3=2.79E-39", 3.31614E-23, -2.79E-39},  // the look around x* first
    {"X^2=2", 1.41421356237, 2},                     // already near the root
};

void BM_SettleThroughTheEvaluator(benchmark::State& state) {
  const SettleCase& c = kCases[state.range(0)];
  torvane::EvaluationIO calculation;
  torvane::TraceSettings trace;
  torvane::MemoryRegisters memories{};
  torvane::Evaluator evaluator(calculation, trace, memories);
  calculation.Mode = torvane::EvaluationMode::Solve;
  calculation.ExpressionInput = c.equation;
  state.SetLabel(c.equation);
  long evaluations = 0;
  for (auto _ : state) {
    torvane::EquationResidual residual(calculation, evaluator);
    const torvane::Residual counted = [&](double x) {
      ++evaluations;
      return residual(x);
    };
    benchmark::DoNotOptimize(torvane::SettleRoot(counted, {c.end, c.startResidual}));
  }
  state.counters["evaluations"] = benchmark::Counter(static_cast<double>(evaluations) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SettleThroughTheEvaluator)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The settling's own cost, with a residual that costs next to nothing.
void BM_SettleWithoutARoot(benchmark::State& state) {
  const torvane::Residual none = [](double x) -> std::optional<double> { return x * x + 1; };
  for (auto _ : state) {
    benchmark::DoNotOptimize(torvane::SettleRoot(none, {-1.05367E-8, 1}));
  }
}
BENCHMARK(BM_SettleWithoutARoot)->Unit(benchmark::kMillisecond);

}  // namespace
