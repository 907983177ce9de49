/*
 * Stores the given results as memories, then presents the last of them through a RunResult handed
 * to the controller; an empty list changes nothing.
 */
#include "app/ReactionMemories.h"

#include "app/Session.h"
#include "calculation/RunResult.h"

namespace torvane {

void KeepAsMemories(Session& session, const std::vector<ReactionMemory>& results) {
  if (results.empty()) return;
  CalculatorState& state = session.state;
  RunResult shown;
  // Taken before the loop, while the count is still that of the older entries.
  shown.firstNewEntry = state.memories.Entries().size();
  for (const ReactionMemory& result : results) {
    const MemoryEntry& entry =
        state.memories.Add(result.value, result.formula, state.digits.Shown());
    shown.entryText = entry.formula;
    shown.clipboard = entry.Text();
    shown.memoriesTopLine = 0;
  }
  // X is what the next calculation reads, as after a calculated result.
  const double last = results.back().value;
  state.io.XValue = last;
  state.shown.Show(last, 0);
  shown.resultShown = true;
  session.controller.ShowResult(shown);
}

}  // namespace torvane
