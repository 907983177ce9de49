// Long entry lines of every shape, at 1, 8 and 64 KiB: a whole run over the shipped database,
// from no memories. The time of a run should grow with the length of the line, not its square.

#include <benchmark/benchmark.h>

#include <string>

#include "config/IniFileStore.h"
#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace {

struct Shape {
  const char* name;
  const char* start;
  const char* repeated;  // as often as fits
  bool fails;            // the line ends in a reported failure or a skipped statement
};

constexpr Shape kShapes[] = {
    {"MolarMasses", "", "MW(H2O)+", false},
    {"WeightPercents", "1;", "WT%(O,H2O)+", false},
    {"ShortWeightPercents", "", "%(O,H2O)+", false},
    {"MolePercents", "", "MOL%(C,CH4)+", false},
    {"EveryElement", "", "MOL%(CH4);WT%(H2O);", false},
    {"Constants", "", "<NA>*<PI>+<R>-", false},
    {"ConstantStatements", "", "<NA>;", false},
    {"FunctionsOfX", "1;", "<CTOK(X)>+", false},
    {"MissingConstants", "", "<ZZ>;", true},
    {"MemoryReferences", "1;", "M1+", false},
    {"MemoryRecalls", "1;", "M1;", false},
    {"RadicalComponents", "", "EtOAc+", false},
    {"RadicalStatements", "", "EtOAc;", false},
    {"Formulas", "", "CuSO4.5H2O;", false},
    {"FormulaComponents", "", "H2O+", false},
    {"Parentheses", "", "(1+2)*(3-1)/", false},
    {"Statements", "", "1+1;", false},
    {"Blanks", "", "1 + ", false},
    {"Mixed", "", "MW(CO2)+WT%(O,H2O)*<NA>/M1-MOL%(C,CH4);EtOAc;", false},
};

std::string LineOf(const Shape& shape, std::size_t length) {
  std::string line = shape.start;
  const std::string repeated = shape.repeated;
  while (line.size() + repeated.size() <= length)
    line += repeated;
  return line;
}

void BM_LongLine(benchmark::State& state, const Shape& shape) {
  torvane::testing_support::SessionFixture fixture(torvane::testing_support::ShippedDatabaseText());
  const std::string line = LineOf(shape, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    fixture.session->state.memories.Reset();
    fixture.platform.messages.clear();
    state.ResumeTiming();
    // As the program runs a line: one operation, so the files are looked at once.
    const torvane::IniOperation operation(fixture.session->store);
    const torvane::RunResult outcome =
        fixture.session->calculator.Run(line, fixture.session->state, &fixture.session->dialogs);
    if ((outcome.failure.has_value() || outcome.skippedStatement) != shape.fails) {
      state.SkipWithError("the line did not end as expected");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}

const bool kRegistered = [] {
  for (const Shape& shape : kShapes) {
    benchmark::RegisterBenchmark((std::string("BM_LongLine/") + shape.name).c_str(), BM_LongLine,
                                 shape)
        ->Arg(1 << 10)
        ->Arg(8 << 10)
        ->Arg(64 << 10)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
