/*
 * Stores each result in the next numbered slot, keeping value, formula, index and list row in
 * step, then optionally echoes it to the entry line and clipboard. Lookups by formula go through
 * the index.
 */
#include "calculation/Memories.h"

#include <algorithm>

#include "calculation/SignificantDigits.h"
#include "engine/CalculationFailure.h"
#include "engine/NumberText.h"
#include "forms/MainWindowView.h"
#include "forms/PlatformServices.h"
#include "text/TextBasics.h"

namespace torvane {
void Memories::AddMemory(double value, std::string_view formula, bool echo) {
  memoryCount_ = memoryCount_ + 1;
  if (memoryCount_ == kMaxMemories + 1) memoryCount_ = 1;
  const auto slot = static_cast<std::size_t>(memoryCount_);
  values_[slot] = value;
  // Must run before formulas_[slot] is overwritten: with the new text already there, both
  // arguments would match and the slot would stay indexed under its old formula.
  formulaIndex_.Change(memoryCount_, formulas_[slot], formula);
  formulas_[slot] = formula;
  const std::string text = digits_.FormatSignificant(value);
  ListBox& list = window_.memories();
  list.InsertItem(0,
                  "M" + std::to_string(memoryCount_) + ": " + text + "\t" + std::string(formula));
  if (!echo) return;
  list.Refresh();
  ScrollMemoriesToTop();
  TextBox& entry = window_.entryline();
  entry.SetText(formula);
  entry.SetSelStart(static_cast<int>(statement_.StatementText.size()) + 1);
  CopyToClipboard(text);
}

void Memories::AddMemory(std::string_view valueText, std::string_view formula, bool echo) {
  // Parsed before anything is stored, so a bad text leaves the count and list unchanged.
  const auto value = ParseNumber(valueText);
  if (!value) Raise(Fault::NotANumber);
  AddMemory(*value, formula, echo);
}

int Memories::FindMemoryByFormula(std::string_view text) const {
  return formulaIndex_.Find(text, std::max(memorySearchStart_, 0), memoryCount_);
}

void Memories::CopyToClipboard(std::string_view text) {
  if (flags_.QuietMode) return;
  platform_.ClearClipboard();
  platform_.SetClipboardText(text);
  Label& label = window_.lblClip();
  label.SetCaption("Clipboard now: " + std::string(text));
  label.SetVisible(true);
}

void Memories::ScrollMemoriesToTop() {
  window_.memories().SetTopIndex(0);
}

void Memories::Reset() {
  // Old values, formulas and index entries stay; lookups stop at memoryCount_, so they are not
  // found, and AddMemory overwrites them from slot 1.
  memoryCount_ = 0;
  window_.memories().Clear();
}

}  // namespace torvane
