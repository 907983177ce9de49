// Speed of the one-shot start, of a whole entry line, of number formatting, of the
// preprocessing and of INI reads.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/Session.h"
#include "calculation/SignificantDigits.h"
#include "calculation/StatementPreparer.h"
#include "forms/ConsolePlatform.h"
#include "forms/InMemoryMainWindow.h"
#include "support/FakePlatform.h"
#include "support/ShippedDatabase.h"
#include "support/TempDirectory.h"

namespace {

std::string ShippedDatabase() {
  return torvane::testing_support::ShippedDatabaseText();
}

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
  torvane::InMemoryMainWindow window;
  torvane::testing_support::FakePlatform platform;
  std::unique_ptr<torvane::Session> session;
};

// The one-shot program's work in process, without the process's creation, loading and end: the
// session over the shipped database, Start calculating the argument, the output lines.
void BM_OneShotStart(benchmark::State& state) {
  torvane::testing_support::TempDirectory directory;
  directory.Write("TORVANE.INI", ShippedDatabase());
  std::FILE* discard = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    torvane::InMemoryMainWindow window;
    torvane::ConsolePlatform platform(discard);
    torvane::Session session(torvane::ProgramFiles::In(directory.Path()), window, platform);
    if (!session.Start("MW(CuSO4.5H2O)") || window.memoryList().Items().size() != 1) {
      state.SkipWithError("the one-shot calculation did not run");
      break;
    }
    for (const std::string& line : window.memoryList().Items()) {
      std::fwrite(line.data(), 1, line.size(), discard);
    }
  }
  std::fclose(discard);
}
BENCHMARK(BM_OneShotStart)->Unit(benchmark::kMicrosecond);

void BM_RunCalculation_ThreeStatements(benchmark::State& state) {
  BenchSession bench;
  torvane::Session& session = *bench.session;
  session.calculator.Run("2*3+1", session.state);
  std::int64_t runs = 0;
  for (auto _ : state) {
    // As the window runs a line: the calculation, then what it produced shown in the window.
    bench.window.entryLine().SetText("1+1; 2*M1+LOG(100); X/3");
    session.controller.OnCalculate();
    // The list of a real window is cleared by Reset; keep this one from growing without end.
    if (++runs % 256 == 0) session.state.memories.Reset();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunCalculation_ThreeStatements);

// Preparation stores nothing here: the molar mass and the constant are memories already.
class NoEvents : public torvane::StatementEvents {
 public:
  void StoreMemory(double, std::string_view) override {}
  void ConstantNotFound(std::string_view) override {}
};

void BM_PrepareStatement(benchmark::State& state) {
  BenchSession bench;
  torvane::Session& session = *bench.session;
  session.calculator.Run("2*MW(H2O)+<NA>", session.state);
  NoEvents events;
  torvane::StatementPreparer preparer(session.state, session.constants,
                                      session.calculator.Formulas(), events);
  for (auto _ : state) {
    session.state.statement.StatementText = "2*MW(H2O)+<NA>";
    session.state.io.ExpressionText = "2*MW(H2O)+<NA>";
    preparer.PrepareStatement();
    benchmark::DoNotOptimize(session.state.io.ExpressionText);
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

// A value read inside an operation that has looked at the file already: the common case.
void BM_ReadIniValue_Unchanged(benchmark::State& state) {
  BenchSession bench;
  bench.directory.Write("MANY.INI", ManyKeys());
  torvane::IniAccess& ini = bench.session->ini;
  ini.SetCurrentIniFile(bench.directory.File("MANY.INI"));
  const torvane::IniOperation operation(bench.session->store);
  std::string description;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ini.ReadIniValue("Many", "", "key1999", &description));
  }
}
BENCHMARK(BM_ReadIniValue_Unchanged);

// The first read of each operation, which checks the (unchanged, settled) file's identity.
void BM_ReadIniValue_FirstInOperation(benchmark::State& state) {
  BenchSession bench;
  bench.directory.Write("MANY.INI", ManyKeys());
  torvane::IniFileStore store([] {  // an hour ahead: the file counts as changed long ago
    timespec now = torvane::IniFileStore::SystemTime();
    now.tv_sec += 3600;
    return now;
  });
  torvane::IniAccess ini(store);
  ini.SetCurrentIniFile(bench.directory.File("MANY.INI"));
  std::string description;
  for (auto _ : state) {
    const torvane::IniOperation operation(store);
    benchmark::DoNotOptimize(ini.ReadIniValue("Many", "", "key1999", &description));
  }
  if (store.DiskActivity().fileReads != 1) state.SkipWithError("the unchanged file was read again");
}
BENCHMARK(BM_ReadIniValue_FirstInOperation);

void BM_ReadIniValue_AfterExternalChange(benchmark::State& state) {
  BenchSession bench;
  const std::string content = ManyKeys();
  torvane::IniAccess& ini = bench.session->ini;
  ini.SetCurrentIniFile(bench.directory.File("MANY.INI"));
  for (auto _ : state) {
    state.PauseTiming();
    bench.directory.Write("MANY.INI", content);  // a new file: the cached copy is stale
    state.ResumeTiming();
    const torvane::IniOperation operation(bench.session->store);
    benchmark::DoNotOptimize(ini.ReadIniValue("Many", "", "key1999"));
  }
}
BENCHMARK(BM_ReadIniValue_AfterExternalChange);

}  // namespace
