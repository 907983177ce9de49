/*
 * Each addition fills a numbered slot, appends to the running list and then tells the observer,
 * while formula searches use an index bounded by the current count.
 */
#include "calculation/Memories.h"

#include <algorithm>

#include "calculation/SignificantDigits.h"

namespace torvane {

std::string MemoryEntry::Line() const {
  return Name() + ": " + text + "\t" + formula;
}

Memories::Memories() = default;

const MemoryEntry& Memories::Add(double value, std::string_view formula, int digits, int figures) {
  memoryCount_ = memoryCount_ + 1;
  if (memoryCount_ == kMaxMemories + 1) memoryCount_ = 1;
  const auto slot = static_cast<std::size_t>(memoryCount_);
  values_.Set(memoryCount_, value, figures == kFiguresAsShown ? digits : figures);
  digits_[slot] = digits;
  // The index finds the slot's old entry by its old text, so this must precede the overwrite.
  formulaIndex_.Change(memoryCount_, formulas_[slot], formula);
  formulas_[slot] = formula;
  // This reference holds only until the next Add or Reset.
  const MemoryEntry& entry = entries_.emplace_back(MemoryEntry{
      memoryCount_, value, digits, formulas_[slot], SignificantDigits::Format(value, digits)});
  if (observer_ != nullptr) observer_->MemoryAdded(entry);
  return entry;
}

int Memories::FindMemoryByFormula(std::string_view text) const {
  return formulaIndex_.Find(text, std::max(memorySearchStart_, 0), memoryCount_);
}

void Memories::Reset() {
  // Formulas and index keep their old texts; the zero count hides them from searches.
  memoryCount_ = 0;
  entries_.clear();
  values_.ForgetAll();
  if (observer_ != nullptr) observer_->MemoriesReset();
}

}  // namespace torvane
