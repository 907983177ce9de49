#pragma once
// A whole program in memory over a copy of the shipped database (and a few contributed values),
// made once per fuzzing process: making one for every input would cost far more than the input.
// Reset() brings it back to the state of a fresh start between inputs, so that every run is
// independent of the ones before it and a finding reproduces on its own.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/Session.h"
#include "config/ProgramFiles.h"
#include "engine/MemoryRegisters.h"
#include "forms/InMemoryMainWindow.h"
#include "forms/MainWindowLayout.h"

namespace torvane::fuzzing {

inline constexpr const char* kContributions =
    "[Contributed]\n"
    "Metals=MX|owner@example.org\n"
    "Misc=|owner@example.org\n"
    "[Contributed-Metals]\n"
    "1=77\n"
    "[Contributed-Misc]\n"
    "MASS=42\n"
    "[Contributed-Radicals]\n"
    "Cx=CO\n"
    "Na=K\n";

// What an input chooses besides its text.
struct RunSettings {
  bool quiet = false;          // as a request of the link runs
  bool batch = false;          // as the command line runs
  bool expandRadicals = true;  // the Options menu's choices
  bool useAbbreviations = true;
  bool tracing = false;  // the developer trace, into a sink that drops it
};

// The settings, read from the end of the input; the trace (slow) for one input in eight.
inline RunSettings ConsumeRunSettings(FuzzedDataProvider& input) {
  RunSettings settings;
  settings.quiet = input.ConsumeBool();
  settings.batch = input.ConsumeBool();
  settings.expandRadicals = input.ConsumeBool();
  settings.useAbbreviations = input.ConsumeBool();
  settings.tracing = input.ConsumeIntegralInRange(0, 7) == 7;
  return settings;
}

class FuzzSession {
 public:
  FuzzSession() {
    WriteWholeFile(folder_.File("TORVANE.INI"),
                   ReadWholeFile(std::string(TORVANE_SOURCE_DIR) + "/data/TORVANE.INI"));
    WriteWholeFile(folder_.File("TORVANEC.INI"), kContributions);
    session_ = std::make_unique<Session>(ProgramFiles::In(folder_.Path()), window_, platform_);
    session_->Start("");
    Require(session_->elements.Count() > 0, "the shipped database has atomic weights");
    startDigits_ = session_->digits.Digits();
  }

  Session& session() { return *session_; }

  // Calculates the entry line as Enter would, from a fresh start; every memory it stores must
  // hold a finite number.
  void Run(const RunSettings& settings, const std::string& line) {
    Reset(settings);
    window_.entryLine().SetText(line);
    session_->driver.RunCalculation();
    const Memories& memories = session_->memories;
    for (int k = 1; k <= memories.MemoryCount(); ++k) {
      Require(std::isfinite(memories.Value(k)), "a memory holds a number");
    }
  }

  InMemoryMainWindow& window() { return window_; }

  void Reset(const RunSettings& settings) {
    Session& s = *session_;
    ClearMemories();
    s.statement = StatementState{};
    s.io = EvaluationIO{};
    s.evaluator.ClearStacks();
    s.flags.QuietMode = settings.quiet;
    s.flags.BatchMode = settings.batch;
    s.options.QuickSimplex = true;
    s.options.ExpandRadicals = settings.expandRadicals;
    s.options.UseAbbreviations = settings.useAbbreviations;
    s.trace = TraceSettings{};
    if (settings.tracing) {
      s.trace.TraceOn = true;
      s.trace.Trace = &sink_;
    }
    s.digits.SetDigits(startDigits_);
    s.digits.BuildSignificantFormat();
    s.formulas.CountAtomsMode = false;
    window_.entryLine().SetText("");
    window_.resultLabel().SetCaption(main_window::kResultPlaceholder);
    window_.errorLabel().SetCaption(main_window::kResultPlaceholder);
  }

 private:
  // The memory registers keep their values beyond the count (M5 reads register 5 even with no
  // memories), so the registers the last input used are written with 0 again.
  void ClearMemories() {
    Memories& memories = session_->memories;
    const int listed = window_.memoryList().ListCount();
    const int used = listed > kMaxMemories ? kMaxMemories : memories.MemoryCount();
    memories.SetMemoryCount(0);
    for (int i = 0; i < used; ++i)
      memories.AddMemory(0.0, "", false);
    memories.Reset();
    memories.SetMemorySearchStart(0);
  }

  ScratchFolder folder_;
  InMemoryMainWindow window_;
  SilentPlatform platform_;
  DiscardingSink sink_;
  std::unique_ptr<Session> session_;
  int startDigits_ = 0;
};

}  // namespace torvane::fuzzing
