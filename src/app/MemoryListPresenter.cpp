/*
 * Keeps the list box in step with the memories, newest on top.
 */
#include "app/MemoryListPresenter.h"

#include "forms/Controls.h"

namespace torvane {

void MemoryListPresenter::MemoryAdded(const MemoryEntry& entry) {
  list_.InsertItem(0, entry.Line());
}

void MemoryListPresenter::MemoriesReset() {
  list_.Clear();
}

const MemoryEntry* MemoryListPresenter::EntryOfLine(const Memories& memories, int line) {
  const auto& entries = memories.Entries();
  if (line < 0 || static_cast<std::size_t>(line) >= entries.size()) return nullptr;
  return &entries[entries.size() - 1 - static_cast<std::size_t>(line)];
}

}  // namespace torvane
