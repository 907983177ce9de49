#pragma once
// The numbered memories: every result with the formula that produced it, listed newest first,
// found again by formula, recalled by "M" and its number in expressions.

#include <array>
#include <string>
#include <string_view>

#include "calculation/MemoryFormulaIndex.h"
#include "calculation/StatementState.h"
#include "engine/MemoryRegisters.h"
#include "engine/RunFlags.h"
#include "lists/MemoryLookup.h"

namespace torvane {

class MainWindowView;
class PlatformServices;
class SignificantDigits;

class Memories : public MemoryLookup {
 public:
  Memories(const StatementState& statement, const RunFlags& flags, const SignificantDigits& digits,
           MainWindowView& window, PlatformServices& platform)
      : statement_(statement),
        flags_(flags),
        digits_(digits),
        window_(window),
        platform_(platform) {}

  const MemoryRegisters& Values() const { return values_; }
  double Value(int number) const override { return values_.at(static_cast<std::size_t>(number)); }
  const std::string& Formula(int number) const {
    return formulas_.at(static_cast<std::size_t>(number));
  }
  int MemoryCount() const { return memoryCount_; }
  // Reset and the request link set the count directly.
  void SetMemoryCount(int count) { memoryCount_ = count; }
  int MemorySearchStart() const { return memorySearchStart_; }
  void SetMemorySearchStart(int start) { memorySearchStart_ = start; }

  // Stores the next memory (after memory 1000 the numbering starts again at 1) and lists it at
  // the top as "M" n ": " value TAB formula. With echo it also goes into the entry line and the
  // clipboard.
  void AddMemory(double value, std::string_view formula, bool echo);
  // The same for a numeric text; a text that is no number fails the calculation.
  void AddMemory(std::string_view valueText, std::string_view formula, bool echo);

  // The first memory from MemorySearchStart up to MemoryCount whose formula is text (exact case),
  // 0 when there is none.
  int FindMemoryByFormula(std::string_view text) const override;

  // Puts text into the clipboard and shows it in lblClip; nothing at all in QuietMode.
  void CopyToClipboard(std::string_view text);
  void ScrollMemoriesToTop();
  // File/Reset: no memories, an empty list.
  void Reset();

 private:
  const StatementState& statement_;
  const RunFlags& flags_;
  const SignificantDigits& digits_;
  MainWindowView& window_;
  PlatformServices& platform_;
  MemoryRegisters values_{};
  std::array<std::string, kMaxMemories + 1> formulas_;
  MemoryFormulaIndex formulaIndex_{kMaxMemories};  // the slots of each text of formulas_
  int memoryCount_ = 0;
  int memorySearchStart_ = 0;
};

}  // namespace torvane
