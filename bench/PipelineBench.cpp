// Speed of a whole entry line, of number formatting, of the preprocessing and of INI reads.

#include <benchmark/benchmark.h>

#include <memory>

#include "calculation/SignificantDigits.h"
#include "app/Session.h"
#include "forms/MemoryMainWindow.h"
#include "support/FakePlatform.h"
#include "support/ShippedDatabase.h"
#include "support/TempDirectory.h"

namespace {

std::string ShippedDatabase() { return torvane::testing_support::ShippedDatabaseText(); }

// A session over a copy of the shipped database, as the program runs it.
struct BenchSession {
  BenchSession() {
    directory.Write("TORVANE.INI", ShippedDatabase());
    session = std::make_unique<torvane::Session>(torvane::ProgramFiles::In(directory.Path()),
                                                 window, platform);
    session->LoadConfiguration();
    session->controller.FillLists();
  }
  torvane::testing_support::TempDirectory directory;
  torvane::MemoryMainWindow window;
  torvane::testing_support::FakePlatform platform;
  std::unique_ptr<torvane::Session> session;
};

void BM_RunCalculation_ThreeStatements(benchmark::State& state) {
  BenchSession bench;
  bench.window.entryline().SetText("2*3+1");
  bench.session->driver.RunCalculation();
  std::int64_t runs = 0;
  for (auto _ : state) {
    bench.window.entryline().SetText("1+1; 2*M1+LOG(100); X/3");
    bench.session->driver.RunCalculation();
    // The list of a real window is cleared by Reset; keep this one from growing without end.
    if (++runs % 256 == 0) bench.window.memories().Clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunCalculation_ThreeStatements);

void BM_PrepareStatement(benchmark::State& state) {
  BenchSession bench;
  torvane::Session& session = *bench.session;
  bench.window.entryline().SetText("2*MW(H2O)+<NA>");
  session.driver.RunCalculation();  // the molar mass and the constant become memories
  for (auto _ : state) {
    session.statement.StatementText = "2*MW(H2O)+<NA>";
    session.io.ExpressionText = "2*MW(H2O)+<NA>";
    session.preparer.PrepareStatement();
    benchmark::DoNotOptimize(session.io.ExpressionText);
  }
}
BENCHMARK(BM_PrepareStatement);

void BM_FormatSignificant(benchmark::State& state) {
  torvane::SignificantDigits digits;
  digits.SetDigits(static_cast<int>(state.range(0)));
  digits.BuildSignificantFormat();
  double x = 18.01528;
  for (auto _ : state) {
    benchmark::DoNotOptimize(digits.FormatSignificant(x));
    x += 1.25;
  }
}
BENCHMARK(BM_FormatSignificant)->Arg(0)->Arg(3)->Arg(6);

std::string ManyKeys() {
  std::string content = "[Options]\nDefault Significant Digits=6\n[Many]\n";
  for (int i = 0; i < 2000; ++i) {
    content += "key" + std::to_string(i) + "=" + std::to_string(i * 1.5) + "|value (" +
               std::to_string(i) + ")\n";
  }
  return content;
}

void BM_ReadIniValue_Unchanged(benchmark::State& state) {
  BenchSession bench;
  bench.directory.Write("MANY.INI", ManyKeys());
  torvane::IniAccess& ini = bench.session->ini;
  ini.SetCurrentIniFile(bench.directory.File("MANY.INI"));
  std::string description;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ini.ReadIniValue("Many", "", "key1999", &description));
  }
}
BENCHMARK(BM_ReadIniValue_Unchanged);

void BM_ReadIniValue_AfterExternalChange(benchmark::State& state) {
  BenchSession bench;
  const std::string content = ManyKeys();
  torvane::IniAccess& ini = bench.session->ini;
  ini.SetCurrentIniFile(bench.directory.File("MANY.INI"));
  for (auto _ : state) {
    state.PauseTiming();
    bench.directory.Write("MANY.INI", content);  // a new file: the cached copy is stale
    state.ResumeTiming();
    benchmark::DoNotOptimize(ini.ReadIniValue("Many", "", "key1999"));
  }
}
BENCHMARK(BM_ReadIniValue_AfterExternalChange);

}  // namespace
