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
#include "calculation/Memories.h"
#include "calculation/RunResult.h"
#include "config/ProgramFiles.h"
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
  bool tracing = false;          // the developer trace, into a sink that drops it
  bool digitsFromInput = false;  // results show the significant figures of their input
};

// The settings, read from the end of the input; the trace (slow) for one input in eight.
inline RunSettings ConsumeRunSettings(FuzzedDataProvider& input) {
  RunSettings settings;
  settings.quiet = input.ConsumeBool();
  settings.batch = input.ConsumeBool();
  settings.expandRadicals = input.ConsumeBool();
  settings.useAbbreviations = input.ConsumeBool();
  settings.tracing = input.ConsumeIntegralInRange(0, 7) == 7;
  settings.digitsFromInput = input.ConsumeBool();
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
    startDigits_ = session_->state.digits.Digits();
  }

  Session& session() { return *session_; }

  // Calculates the entry line as Enter would, from a fresh start; every memory it stores must
  // hold a finite number, and what the line added is what the memories hold.
  void Run(const RunSettings& settings, const std::string& line) {
    Reset(settings);
    window_.entryLine().SetText(line);
    session_->controller.OnCalculate();
    const Memories& memories = session_->state.memories;
    Require(memories.MemoryCount() <= kMaxMemories, "at most MaxMemories memories");
    for (int k = 1; k <= memories.MemoryCount(); ++k) {
      Require(std::isfinite(memories.Value(k)), "a memory holds a number");
    }
    const RunResult& result = session_->controller.LastResult();
    for (const MemoryEntry& entry : result.NewEntries(memories)) {
      Require(entry.number >= 1 && entry.number <= kMaxMemories,
              "a new memory is one of the memories");
    }
    if (result.failure) Require(!result.failure->text.empty(), "a failure says what failed");
  }

  InMemoryMainWindow& window() { return window_; }

  // The state of a fresh start: no memories (none of an earlier input can be recalled), X and
  // the stacks at 0, the digits and options as the program starts.
  void Reset(const RunSettings& settings) {
    Session& s = *session_;
    CalculatorState& state = s.state;
    state.memories.Reset();
    state.memories.SetMemorySearchStart(0);
    state.statement = StatementState{};
    state.io = EvaluationIO{};
    state.evaluator.ClearStacks();
    state.shown = ShownResult{};
    state.flags.QuietMode = settings.quiet;
    state.flags.BatchMode = settings.batch;
    state.trace = TraceSettings{};
    if (settings.tracing) {
      state.trace.TraceOn = true;
      state.trace.Trace = &sink_;
    }
    state.digits.SetDigits(startDigits_);
    state.digits.SetFromInput(settings.digitsFromInput);
    state.digits.BuildSignificantFormat();
    s.options.QuickSimplex = true;
    s.options.ExpandRadicals = settings.expandRadicals;
    s.options.UseAbbreviations = settings.useAbbreviations;
    s.calculator.Formulas().CountAtomsMode = false;
    window_.entryLine().SetText("");
    window_.resultLabel().SetCaption(main_window::kResultPlaceholder);
    window_.errorLabel().SetCaption(main_window::kResultPlaceholder);
  }

 private:
  ScratchFolder folder_;
  InMemoryMainWindow window_;
  SilentPlatform platform_;
  DiscardingSink sink_;
  std::unique_ptr<Session> session_;
  int startDigits_ = 0;
};

}  // namespace torvane::fuzzing
