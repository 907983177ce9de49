// Speed of the expression evaluator on typical entries.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/Evaluator.h"

// Every heap allocation of the benchmark program is counted, to show that an evaluation makes
// none once its buffers have grown.
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Not inlined, so that the compiler does not pair the free() with a new-expression.
[[gnu::noinline]] static void Release(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}

namespace {

std::string FortyTermSum() {
  std::string sum = "1";
  for (int i = 2; i <= 40; ++i)
    sum += "+" + std::to_string(i);
  return sum;
}

const std::string kExpressions[] = {
    "2*LOG(100)+3^2", "(1+2)*3-4/5",    "SQRT(16)+EXP(1)", "1.5E-3*6.02214076E23",
    "-LOG(1.8E-5)",   "5!/(2!*3!)",     FortyTermSum(),    "M1*2+M2/3",
    "2X^2-3X+1",      "PH 0.001+LN 10",
};

void BM_EvaluateExpression(benchmark::State& state) {
  torvane::EvaluationIO calculation;
  torvane::TraceSettings trace;
  torvane::MemoryRegisters memories{};
  memories.Set(1, 3);
  memories.Set(2, 4);
  torvane::Evaluator evaluator(calculation, trace, memories);
  calculation.ExpressionInput = kExpressions[state.range(0)];
  state.SetLabel(calculation.ExpressionInput.substr(0, 24));
  evaluator.EvaluateExpression();  // grows the working buffers once
  const long before = allocations.load();
  for (auto _ : state) {
    calculation.XValue = 1.5;
    evaluator.EvaluateExpression();
    benchmark::DoNotOptimize(calculation.XValue);
  }
  state.counters["allocs_per_eval"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateExpression)->DenseRange(0, 9);

}  // namespace
