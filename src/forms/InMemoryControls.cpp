/*
 * Carries out the state changes of the in-memory text box, combo box, list box and menu array. The
 * setters clamp or reset indexes at once, so the getters can return stored fields as they are. An
 * index of -1 means that no item is chosen; reading an item out of range gives an empty string,
 * while removing one throws.
 */
#include "forms/InMemoryControls.h"

#include <algorithm>
#include <stdexcept>

#include "text/TextBasics.h"

namespace torvane {

void InMemoryTextBox::SetText(std::string_view text) {
  text_ = text;
  selStart_ = 0;
  selLength_ = 0;
}

void InMemoryTextBox::SetSelStart(int start) {
  selStart_ = std::clamp(start, 0, static_cast<int>(text_.size()));
  selLength_ = 0;
}

// Set the caret first, since SetSelStart clears the length. With the text "12+3" and the caret at
// 1, a request for 1000 is cut to 4 - 1 = 3.
void InMemoryTextBox::SetSelLength(int length) {
  selLength_ = std::clamp(length, 0, static_cast<int>(text_.size()) - selStart_);
}

void InMemoryComboBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  text_.clear();
}

std::string InMemoryComboBox::Item(int index) const {
  if (index < 0 || index >= ListCount()) return "";
  return items_[static_cast<std::size_t>(index)];
}

void InMemoryComboBox::SetListIndex(int index) {
  listIndex_ = (index >= 0 && index < ListCount()) ? index : -1;
  if (listIndex_ >= 0) text_ = items_[static_cast<std::size_t>(listIndex_)];
}

void InMemoryComboBox::SetText(std::string_view text) {
  text_ = text;
  listIndex_ = -1;
}

void InMemoryListBox::AddItem(std::string_view text) {
  if (!sorted_) {
    items_.emplace_back(text);
    return;
  }
  // upper_bound gives the place after items that compare equal, so a later duplicate goes behind
  // an earlier one.
  const auto at = std::upper_bound(
      items_.begin(), items_.end(), text,
      [](std::string_view a, const std::string& b) { return SortsBeforeIgnoringCase(a, b); });
  items_.emplace(at, text);
}

void InMemoryListBox::InsertItem(int index, std::string_view text) {
  index = std::clamp(index, 0, ListCount());
  items_.emplace(items_.begin() + index, text);
  // Keeps the same item selected: with item 2 selected, an insert at 0 moves the selection to 3. A
  // selection of -1 stays, as the clamped index is at least 0.
  if (listIndex_ >= index) ++listIndex_;
}

void InMemoryListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) throw std::out_of_range("list index out of range");
  items_.erase(items_.begin() + index);
  if (listIndex_ == index) {
    listIndex_ = -1;
  } else if (listIndex_ > index) {
    --listIndex_;
  }
  // The inner max holds the upper bound at 0 when the list has become empty; clamp needs a low
  // bound no greater than the high one.
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, ListCount() - 1));
}

void InMemoryListBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  topIndex_ = 0;
}

std::string InMemoryListBox::Item(int index) const {
  if (index < 0 || index >= ListCount()) return "";
  return items_[static_cast<std::size_t>(index)];
}

void InMemoryListBox::SetListIndex(int index) {
  listIndex_ = (index < 0 || index >= ListCount()) ? -1 : index;
}

void InMemoryListBox::SetTopIndex(int index) {
  topIndex_ = std::clamp(index, 0, std::max(0, ListCount() - 1));
}

bool InMemoryMenuItemArray::Load(int index) {
  if (index <= 0 || Exists(index)) return false;
  // Element 0 is there from construction on, as Unload refuses it. The new element copies its
  // caption alone and starts visible, enabled and unchecked.
  items_.emplace(index, InMemoryMenuItem(items_.at(0).Caption()));
  return true;
}

bool InMemoryMenuItemArray::Unload(int index) {
  if (index <= 0) return false;
  return items_.erase(index) != 0;
}

std::vector<int> InMemoryMenuItemArray::Indexes() const {
  std::vector<int> indexes;
  for (const auto& [index, item] : items_)
    indexes.push_back(index);
  return indexes;
}

}  // namespace torvane
