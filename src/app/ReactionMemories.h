#pragma once
// Results of the Reaction window kept as memories. This is the one place where the reaction
// tools reach the memories, so that they follow wherever the memories live.

#include <vector>

#include "chemistry/ReactionWorksheet.h"

namespace torvane {

class Session;

// Stores each result as the next memory, in order, as a calculated result is stored (listed at
// the top, echoed into the entry line and the clipboard); the last one also becomes X.
void KeepAsMemories(Session& session, const std::vector<ReactionMemory>& results);

}  // namespace torvane
