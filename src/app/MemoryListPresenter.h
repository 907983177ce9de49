#pragma once
// The window's memories list as a view of the person's memories: each memory added becomes a
// line at the top ("M" n ": " value TAB formula), a reset empties the list. The list's lines and
// the memories' entries correspond one to one, newest first.

#include "calculation/Memories.h"

namespace torvane {

class ListBox;

class MemoryListPresenter : public MemoryObserver {
 public:
  explicit MemoryListPresenter(ListBox& list) : list_(list) {}

  void MemoryAdded(const MemoryEntry& entry) override;
  void MemoriesReset() override;

  // The entry a line of the list shows; nullptr for a line that is none.
  static const MemoryEntry* EntryOfLine(const Memories& memories, int line);

 private:
  ListBox& list_;
};

}  // namespace torvane
