/*
 * Keeps the symbol string and the weights in step, one entry per element, so that a position in
 * one gives the index in the other. Lookups by symbol are remembered by slot, and each change to
 * the table ends by forgetting them.
 */
#include "chemistry/ElementTable.h"

namespace torvane {

void ElementTable::AddElement(std::string_view key, double weight) {
  std::string symbol(key.substr(0, 2));
  symbol.resize(2, ' ');
  symbols_ += symbol;
  weights_.push_back(weight);
  // A symbol remembered as 0 may be the one just added.
  Forget();
}

void ElementTable::Forget() const {
  if (!anyKnown_) return;
  known_.fill(-1);
  anyKnown_ = false;
}

void ElementTable::Clear() {
  // The leading blank and the unused weight 0 keep the numbering 1-based for the elements added
  // next.
  symbols_.assign(1, ' ');
  weights_.assign(1, 0);
  Forget();
}

double ElementTable::AtomicWeight(int z) const {
  if (z < 1 || z >= static_cast<int>(weights_.size())) return 0;
  return weights_[static_cast<std::size_t>(z)];
}

int ElementTable::SymbolSlot(std::string_view symbol) {
  if (symbol.size() != 2) return -1;
  const char first = symbol[0];
  const char second = symbol[1];
  const int row = first == ' ' ? 0 : (first >= 'A' && first <= 'Z') ? first - 'A' + 1 : -1;
  const int column = second == ' ' ? 0 : (second >= 'a' && second <= 'z') ? second - 'a' + 1 : -1;
  // "Ca" gives 3 * 27 + 1 = 82, "C " gives 81.
  return row < 0 || column < 0 ? -1 : row * 27 + column;
}

int ElementTable::ElementNumber(std::string_view symbol) const {
  const int slot = SymbolSlot(symbol);
  // Text without a slot is searched anew on every call.
  if (slot < 0) return SearchElementNumber(symbol);
  int& known = known_[static_cast<std::size_t>(slot)];
  if (known < 0) {
    known = SearchElementNumber(symbol);
    anyKnown_ = true;
  }
  return known;
}

int ElementTable::SearchElementNumber(std::string_view symbol) const {
  if (symbol.empty()) return 0;
  // In " H He" the symbol "He" is found at index 3, and (3 + 1) / 2 gives 2.
  const std::size_t at = symbols_.find(symbol);
  // 1-based position divided by 2, as the symbols are laid out; a match that straddles two
  // symbols (an odd position) still names the element of its first character's pair.
  return at == std::string::npos ? 0 : static_cast<int>((at + 1) / 2);
}

}  // namespace torvane
