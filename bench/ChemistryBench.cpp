// Molar masses over the shipped database: the formula reader's hot path. A radical value is the
// only thing on it that may touch an INI file, so the reads are counted alongside the times.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "support/ShippedDatabase.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/Session.h"
#include "chemistry/FormulaParser.h"
#include "chemistry/RadicalDefinitions.h"
#include "config/ProgramFiles.h"
#include "forms/InMemoryMainWindow.h"
#include "support/FakePlatform.h"

namespace {

using torvane::EntryKind;

// A 60-character organic formula: methyl icosanoate written out group by group.
constexpr const char* kLongOrganic = "CH3CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2COOCH3";

// A program over a copy of data/TORVANE.INI in a folder of its own, removed afterwards.
class ShippedProgram {
 public:
  ShippedProgram() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ChemistryBenchXXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    std::filesystem::copy_file(torvane::testing_support::kShippedDatabasePath,
                               folder_ + "/TORVANE.INI");
    session =
        std::make_unique<torvane::Session>(torvane::ProgramFiles::In(folder_), window, platform);
    session->LoadConfiguration();
    session->controller.FillLists();
  }
  ~ShippedProgram() {
    session.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  ShippedProgram(const ShippedProgram&) = delete;
  ShippedProgram& operator=(const ShippedProgram&) = delete;

  torvane::InMemoryMainWindow window;
  torvane::testing_support::FakePlatform platform;
  std::unique_ptr<torvane::Session> session;

 private:
  std::string folder_;
};

// Passes the session's radicals through and counts the values read, each an INI file access.
class CountingRadicals : public torvane::RadicalDefinitions {
 public:
  explicit CountingRadicals(torvane::RadicalDefinitions& inner) : inner_(inner) {}
  const std::string& RadicalKeys() const override { return inner_.RadicalKeys(); }
  std::size_t ConstantRadicalsLength() const override { return inner_.ConstantRadicalsLength(); }
  std::string MainRadical(std::string_view name) override {
    ++reads;
    return inner_.MainRadical(name);
  }
  std::string ContributedRadical(std::string_view name) override {
    ++reads;
    return inner_.ContributedRadical(name);
  }
  long reads = 0;

 private:
  torvane::RadicalDefinitions& inner_;
};

void BM_MolarMass(benchmark::State& state, const char* formula) {
  ShippedProgram program;
  if (!program.session) {
    state.SkipWithError("no scratch folder");
    return;
  }
  torvane::Session& session = *program.session;
  torvane::MassResult mass;
  for (auto _ : state) {
    mass = session.calculator.Formulas().MolarMass(formula);
    benchmark::DoNotOptimize(mass);
  }
  if (!(mass.mass > 0) || !mass.isFormula) state.SkipWithError("not a formula");
  state.SetItemsProcessed(state.iterations());

  // The same formula once more through a reader whose radicals count their INI reads.
  CountingRadicals radicals(session.lists.Database());
  torvane::FormulaParser counted(session.elements, radicals, session.options);
  if (counted.MolarMass(formula).mass != mass.mass) {
    state.SkipWithError("the counting reader disagrees");
  }
  state.counters["ini_reads"] = static_cast<double>(radicals.reads);
}
BENCHMARK_CAPTURE(BM_MolarMass, H2O, "H2O");
BENCHMARK_CAPTURE(BM_MolarMass, CuSO4_5H2O, "CuSO4.5H2O");
BENCHMARK_CAPTURE(BM_MolarMass, C6H12O6, "C6H12O6");
BENCHMARK_CAPTURE(BM_MolarMass, Organic60, kLongOrganic);
// Two radicals matched, each a value read from the main file.
BENCHMARK_CAPTURE(BM_MolarMass, EtOAc, "EtOAc");

}  // namespace
