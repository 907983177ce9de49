#pragma once
// The memory slots that hold each formula text, so that the first memory with a given formula
// is found without comparing the formulas of all memories.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace torvane {

class MemoryFormulaIndex {
 public:
  // Slots 0 to lastSlot, each holding the empty formula.
  explicit MemoryFormulaIndex(int lastSlot);

  // Slot now holds formula `to` in place of `from`.
  void Change(int slot, std::string_view from, std::string_view to);
  // The lowest slot from first to last that holds formula (exact case), 0 when there is none.
  int Find(std::string_view formula, int first, int last) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  // The slots of each formula but the empty one, and which slots hold another than the empty.
  std::unordered_map<std::string, std::set<int>, Hash, std::equal_to<>> slots_;
  std::vector<bool> named_;
};

}  // namespace torvane
