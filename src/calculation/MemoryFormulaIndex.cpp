/*
 * Maps each formula text to an ordered set of its slots; Change moves a slot between sets and Find
 * takes the lowest one in range.
 */
#include "calculation/MemoryFormulaIndex.h"

namespace torvane {

MemoryFormulaIndex::MemoryFormulaIndex(int lastSlot) {
  std::set<int>& empty = slots_[""];
  for (int slot = 0; slot <= lastSlot; ++slot)
    empty.insert(empty.end(), slot);
}

void MemoryFormulaIndex::Change(int slot, std::string_view from, std::string_view to) {
  if (from == to) return;
  const std::string formula(to);  // to may lie in the text that from names
  if (const auto old = slots_.find(from); old != slots_.end()) {
    old->second.erase(slot);
    if (old->second.empty()) slots_.erase(old);
  }
  slots_[formula].insert(slot);
}

int MemoryFormulaIndex::Find(std::string_view formula, int first, int last) const {
  const auto found = slots_.find(formula);
  if (found == slots_.end()) return 0;
  // With slots 3 and 7, a search from 4 to 6 lands on 7, past last, and gives 0.
  const auto slot = found->second.lower_bound(first);
  return slot != found->second.end() && *slot <= last ? *slot : 0;
}

}  // namespace torvane
