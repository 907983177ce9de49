#pragma once
// The numbered memories: every result with the formula (or label) that produced it, found again
// by formula and recalled by "M" and its number in expressions. Data only: the window's list,
// the one-shot output and the link's answers render it.
//
//   Memories memories;
//   const MemoryEntry& entry = memories.Add(18.01528, "MW(H2O)", 3);
//   entry.Line();                       // "M1: 18.0\tMW(H2O)"
//   memories.Value(1);                  // 18.01528: the value keeps all its digits
//   memories.FindMemoryByFormula("MW(H2O)");  // 1
//
// Two views of the same additions: the slots 1 to 1000 that numbers refer to (after memory 1000
// the numbering starts again at 1, overwriting the slots), and the entries, every memory ever
// added since the last reset in the order added, as a list of results shows them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/MemoryFormulaIndex.h"
#include "engine/MemoryRegisters.h"
#include "lists/MemoryLookup.h"

namespace torvane {

// One memory as it was added.
struct MemoryEntry {
  int number = 0;
  double value = 0;
  int digits = 0;  // the significant digits it is shown with (0 = all)
  std::string formula;
  std::string text;  // the value as shown: with the memory's significant digits

  const std::string& Text() const { return text; }
  // "M" number ": " text TAB formula.
  std::string Line() const;
  // "M" and the number: how an expression refers to it.
  std::string Name() const { return "M" + std::to_string(number); }
};

// Told of every change, in the order of the changes.
class MemoryObserver {
 public:
  virtual ~MemoryObserver() = default;
  virtual void MemoryAdded(const MemoryEntry& entry) = 0;
  virtual void MemoriesReset() = 0;
};

class Memories : public MemoryLookup {
 public:
  Memories();
  Memories(const Memories&) = delete;
  Memories& operator=(const Memories&) = delete;

  void SetObserver(MemoryObserver* observer) { observer_ = observer; }

  // Marks a memory that counts with the digits it is shown with.
  static constexpr int kFiguresAsShown = -1;

  // Stores the next memory and returns its entry. figures: the significant figures the value
  // counts with where results show the digits of their input, 0 when it is exact (a molar
  // mass, a constant), kFiguresAsShown for its digits (shown with all digits: exact).
  const MemoryEntry& Add(double value, std::string_view formula, int digits,
                         int figures = kFiguresAsShown);

  const MemoryRegisters& Values() const { return values_; }
  double Value(int number) const override { return values_.Value(number); }
  // Whether memory number holds a value: it was stored since the last reset.
  bool Exists(int number) const { return values_.Holds(number); }
  const std::string& Formula(int number) const {
    return formulas_.at(static_cast<std::size_t>(number));
  }
  // The significant digits memory number is shown with (0 = all).
  int Digits(int number) const { return digits_.at(static_cast<std::size_t>(number)); }
  // The significant figures it counts with (0 = exact).
  int Figures(int number) const { return values_.Figures(number); }
  // The number of the newest memory, 0 when there is none.
  int MemoryCount() const { return memoryCount_; }
  // The request link sets the count directly after rebuilding a sender's memories.
  void SetMemoryCount(int count) { memoryCount_ = count; }
  int MemorySearchStart() const { return memorySearchStart_; }
  void SetMemorySearchStart(int start) { memorySearchStart_ = start; }

  // The first memory from MemorySearchStart up to MemoryCount whose formula is text (exact case),
  // 0 when there is none.
  int FindMemoryByFormula(std::string_view text) const override;

  // Every memory added since the last reset, oldest first.
  const std::vector<MemoryEntry>& Entries() const { return entries_; }
  // File/Reset: no memories, no entries, and no memory number refers to a value of before.
  void Reset();

 private:
  MemoryRegisters values_;
  std::array<std::string, kMaxMemories + 1> formulas_;
  MemoryFormulaIndex formulaIndex_{kMaxMemories};  // the slots of each text of formulas_
  int memoryCount_ = 0;
  int memorySearchStart_ = 0;
  std::vector<MemoryEntry> entries_;
  MemoryObserver* observer_ = nullptr;
  std::array<int, kMaxMemories + 1> digits_{};  // the digits each slot is shown with
};

}  // namespace torvane
