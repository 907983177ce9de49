#pragma once
// Element symbols, atomic numbers and atomic weights. The atomic number of an element is its
// position in the configured table, which lists the elements in periodic-table order.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

class ElementTable {
 public:
  // Symbols of the shape the formula reader builds (a capital or blank, then a lower-case letter
  // or blank) have a slot in a table of 27 x 27; any other text has -1.
  static constexpr int kSymbolSlots = 27 * 27;
  static int SymbolSlot(std::string_view symbol);

  ElementTable() { known_.fill(-1); }

  // Appends the next element: its key is cut or filled up with blanks to two characters, its
  // weight is the number at the start of the value (0 = no mass known).
  void AddElement(std::string_view key, double weight);
  void Clear();

  // One blank, then the two-character symbol of every element: element n at 1-based characters
  // 2n and 2n+1.
  const std::string& ElementSymbols() const { return symbols_; }
  int Count() const { return static_cast<int>(weights_.size()) - 1; }
  // Weight of element z (1-based), 0 outside the table.
  double AtomicWeight(int z) const;

  // The atomic number of a two-character symbol ("C ", "Ca"; exact case), 0 when it is none: the
  // position of its first occurrence in ElementSymbols divided by 2.
  int ElementNumber(std::string_view symbol) const;

 private:
  int SearchElementNumber(std::string_view symbol) const;
  void Forget() const;

  std::string symbols_ = " ";
  std::vector<double> weights_ = {0};  // index 0 unused
  // Numbers already looked up, by symbol slot (-1 = not yet): the formula reader asks for the
  // same few symbols again and again.
  mutable std::array<int, kSymbolSlots> known_;
  mutable bool anyKnown_ = false;  // spares clearing the table for each element loaded
};

}  // namespace torvane
