#pragma once
// What the constant lookup needs of the memories: a bracketed name that is the formula of a
// stored memory answers with that memory's value.

#include <string_view>

namespace torvane {

class MemoryLookup {
 public:
  virtual ~MemoryLookup() = default;
  // The first memory from MemorySearchStart on whose formula is text (exact case), 0 for none.
  virtual int FindMemoryByFormula(std::string_view text) const = 0;
  virtual double Value(int number) const = 0;
};

}  // namespace torvane
