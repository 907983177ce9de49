#include "chemistry/ElementTable.h"

namespace torvane {

void ElementTable::AddElement(std::string_view key, double weight) {
  std::string symbol(key.substr(0, 2));
  symbol.resize(2, ' ');
  symbols_ += symbol;
  weights_.push_back(weight);
}

void ElementTable::Clear() {
  symbols_.assign(1, ' ');
  weights_.assign(1, 0);
}

double ElementTable::AtomicWeight(int z) const {
  if (z < 1 || z >= static_cast<int>(weights_.size())) return 0;
  return weights_[static_cast<std::size_t>(z)];
}

int ElementTable::ElementNumber(std::string_view symbol) const {
  if (symbol.empty()) return 0;
  const std::size_t at = symbols_.find(symbol);
  // 1-based position divided by 2, as the symbols are laid out; a match that straddles two
  // symbols (an odd position) still names the element of its first character's pair.
  return at == std::string::npos ? 0 : static_cast<int>((at + 1) / 2);
}

}  // namespace torvane
