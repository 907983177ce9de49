#include "calculation/Memories.h"

#include <algorithm>

#include "calculation/SignificantDigits.h"
#include "engine/CalculationFailure.h"
#include "engine/MessageTexts.h"
#include "engine/NumberText.h"
#include "forms/MainWindowView.h"
#include "forms/PlatformServices.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr int kSelectAll = 1000;

}  // namespace

void Memories::AddMemory(double value, std::string_view formula, bool echo) {
  memoryCount_ = memoryCount_ + 1;
  if (memoryCount_ == kMaxMemories + 1) memoryCount_ = 1;
  const auto slot = static_cast<std::size_t>(memoryCount_);
  values_[slot] = value;
  formulas_[slot] = formula;
  const std::string text = digits_.FormatSignificant(value);
  ListBox& list = window_.memories();
  list.InsertItem(0, "M" + std::to_string(memoryCount_) + ": " + text + "\t" + std::string(formula));
  if (!echo) return;
  list.Refresh();
  ScrollMemoriesToTop();
  TextBox& entry = window_.entryline();
  entry.SetText(formula);
  entry.SetSelStart(static_cast<int>(state_.StatementText.size()) + 1);
  CopyToClipboard(text);
}

void Memories::AddMemory(std::string_view valueText, std::string_view formula, bool echo) {
  const auto value = ParseNumber(valueText);
  if (!value) throw CalculationFailure(std::string(text::kFaultNotANumber));
  AddMemory(*value, formula, echo);
}

int Memories::FindMemoryByFormula(std::string_view text) const {
  for (int k = std::max(memorySearchStart_, 0); k <= memoryCount_; ++k) {
    if (formulas_[static_cast<std::size_t>(k)] == text) return k;
  }
  return 0;
}

void Memories::CopyToClipboard(std::string_view text) {
  if (state_.QuietMode) return;
  platform_.ClearClipboard();
  platform_.SetClipboardText(text);
  Label& label = window_.lblClip();
  label.SetCaption("Clipboard now: " + std::string(text));
  label.SetVisible(true);
}

void Memories::ScrollMemoriesToTop() { window_.memories().SetTopIndex(0); }

void Memories::memories_Click() {
  if (window_.memories().ListIndex() < 0) return;
  InsertMemoryReference();
}

void Memories::memories_DblClick() { RecallMemoryFormula(); }

void Memories::InsertMemoryReference() {
  const ListBox& list = window_.memories();
  const std::string line = list.Item(list.ListIndex());
  const std::string name = line.substr(0, line.find(':'));
  TextBox& entry = window_.entryline();
  const std::string text = entry.Text();
  const auto start = std::min<std::size_t>(static_cast<std::size_t>(entry.SelStart()), text.size());
  const auto end = std::min<std::size_t>(start + static_cast<std::size_t>(entry.SelLength()), text.size());
  const std::string updated = text.substr(0, start) + "(" + name + ")" + text.substr(end);
  entry.SetText(updated);
  entry.SetSelStart(static_cast<int>(updated.size()));
  entry.SetFocus();
}

void Memories::RecallMemoryFormula() {
  const ListBox& list = window_.memories();
  if (list.ListIndex() < 0) return;  // nothing was double-clicked
  const std::string line = list.Item(list.ListIndex());
  const std::size_t colon = line.find(':');
  // The formula follows the first Tab after the value; a line without one is taken whole.
  const std::size_t tab = line.find('\t', colon == std::string::npos ? 1 : colon + 2);
  const std::string formula(
      TrimLeadingBlanks(tab == std::string::npos ? std::string_view(line)
                                                 : std::string_view(line).substr(tab + 1)));
  TextBox& entry = window_.entryline();
  entry.SetText(formula);
  entry.SetSelStart(0);
  entry.SetSelLength(kSelectAll);
  entry.SetFocus();
}

}  // namespace torvane
