#pragma once
// What one entry line produced, for the front end to show: the memories it added (in the
// state's memories), what the entry line, the clipboard, the x and err labels and the memories
// list show afterwards, and how it failed. The calculation touches no window: the window, the
// link's answers and the one-shot output each apply this to their own views.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "calculation/Memories.h"
#include "engine/Fault.h"

namespace torvane {

// The failure that ended the line.
struct RunFailure {
  Fault kind = Fault::Unexpected;
  std::string text;          // as the user is shown it: "divide error", "unclosed parentheses"
  std::optional<int> caret;  // where the caret goes in the entry line (the bracket checks)
};

struct RunResult {
  std::size_t firstNewEntry = 0;  // the memories' entries from here on were added by this line
  // The entry line's text afterwards, when the line changed it: trimmed, cut at "#", emptied by
  // the trace switch, or the formula of the last memory echoed into it.
  std::optional<std::string> entryText;
  std::optional<std::string> clipboard;  // the text put into the clipboard (never when quiet)
  bool resultShown = false;              // a result was stored: the state's x and err changed
  std::optional<int> memoriesTopLine;    // the memories list's top line afterwards
  bool clearMemorySelection = false;     // a summary memory was added
  std::optional<RunFailure> failure;
  bool skippedStatement = false;  // an unresolved constant skipped a statement
  std::string skippedReport;      // what the first skipped statement reported
  bool equationFailed = false;    // an equation found no solution (reported as it happened)
  // What a request's answer reports as its error: the last report that no later evaluation of
  // the line made obsolete (the failure, an equation without solution, a constant not found),
  // else what the first skipped statement reported.
  std::string report;
  int calculationDigits = 0;  // the digits setting the line was calculated with

  bool Failed() const { return failure.has_value() || skippedStatement || equationFailed; }
  // The memories the line added, oldest first.
  std::span<const MemoryEntry> NewEntries(const Memories& memories) const {
    const auto& entries = memories.Entries();
    const std::size_t first = std::min(firstNewEntry, entries.size());
    return std::span<const MemoryEntry>(entries).subspan(first);
  }
};

}  // namespace torvane
