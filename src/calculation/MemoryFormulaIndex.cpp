#include "calculation/MemoryFormulaIndex.h"

namespace torvane {

MemoryFormulaIndex::MemoryFormulaIndex(int lastSlot)
    : named_(static_cast<std::size_t>(lastSlot) + 1, false) {}

void MemoryFormulaIndex::Change(int slot, std::string_view from, std::string_view to) {
  if (from == to) return;
  const std::string formula(to);  // to may lie in the text that from names
  if (const auto old = slots_.find(from); old != slots_.end()) {
    old->second.erase(slot);
    if (old->second.empty()) slots_.erase(old);
  }
  named_.at(static_cast<std::size_t>(slot)) = !formula.empty();
  if (!formula.empty()) slots_[formula].insert(slot);
}

int MemoryFormulaIndex::Find(std::string_view formula, int first, int last) const {
  if (formula.empty()) {
    // Every slot holds the empty formula until it is given another: looked for rarely, so
    // scanned rather than indexed (which would cost every fresh set of memories a slot each).
    for (int slot = first; slot <= last && slot < static_cast<int>(named_.size()); ++slot) {
      if (!named_[static_cast<std::size_t>(slot)]) return slot;
    }
    return 0;
  }
  const auto found = slots_.find(formula);
  if (found == slots_.end()) return 0;
  const auto slot = found->second.lower_bound(first);
  return slot != found->second.end() && *slot <= last ? *slot : 0;
}

}  // namespace torvane
