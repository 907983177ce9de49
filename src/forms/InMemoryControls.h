/*
 * Implements the control interfaces as plain stored state, so that window logic can run without a
 * display. InMemoryControl adds visibility and focus to an interface, and the classes derived from
 * it add captions, texts, items and selections. The controls of a window share one FocusScope by
 * pointer, and a control takes the focus by overwriting the pointer held there. Menu items stand
 * outside this scheme and have no focus. Setters change state and raise no events.
 */
#pragma once
// In-memory controls: the windows of the tests and of the one-shot and headless modes.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "forms/Controls.h"

namespace torvane {

// Which control of one window has the focus.
struct FocusScope {
  // Not owned, and null until a control takes the focus. Focus is compared by address, so a
  // control has to stay where it was built.
  const Control* focused = nullptr;
};

// Base is the interface to implement, such as Label or ListBox; five kinds of control get their
// visibility and focus code from here.
template <typename Base>
class InMemoryControl : public Base {
 public:
  explicit InMemoryControl(FocusScope* scope, bool visible = true)
      : scope_(scope), visible_(visible) {}
  bool Visible() const override { return visible_; }
  // Hiding a control does not take the focus from it; SetFocus on another control has to do that.
  void SetVisible(bool visible) override { visible_ = visible; }
  // A control built with a null scope ignores this call, and its HasFocus stays false.
  void SetFocus() override {
    if (scope_ != nullptr) scope_->focused = this;
  }
  bool HasFocus() const override { return scope_ != nullptr && scope_->focused == this; }

 private:
  // Not owned; it must outlive the control. A copy of a control shares the scope but has its own
  // address, so it does not count as focused when the source does.
  FocusScope* scope_;
  bool visible_;
};

class InMemoryLabel : public InMemoryControl<Label> {
 public:
  InMemoryLabel(FocusScope* scope, std::string_view caption, bool visible = true)
      : InMemoryControl(scope, visible), caption_(caption) {}
  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }

 private:
  std::string caption_;
};

class InMemoryTextBox : public InMemoryControl<TextBox> {
 public:
  explicit InMemoryTextBox(FocusScope* scope, std::string_view text = "", bool visible = true)
      : InMemoryControl(scope, visible), text_(text) {}
  std::string Text() const override { return text_; }
  // A new text puts the caret before its first character.
  void SetText(std::string_view text) override;
  int SelStart() const override { return selStart_; }
  // Clamped to the text; clears the selection.
  void SetSelStart(int start) override;
  int SelLength() const override { return selLength_; }
  // Clamped to the text after the caret.
  void SetSelLength(int length) override;

 private:
  std::string text_;
  // Byte offsets into text_. The sum of selStart_ and selLength_ never exceeds text_.size(),
  // because each setter resets or clamps what its change could push out of range.
  int selStart_ = 0;
  int selLength_ = 0;
};

class InMemoryButton : public InMemoryControl<Button> {
 public:
  InMemoryButton(FocusScope* scope, std::string_view caption, bool visible = true)
      : InMemoryControl(scope, visible), caption_(caption) {}
  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }

 private:
  std::string caption_;
  bool enabled_ = true;
};

class InMemoryListBox : public InMemoryControl<ListBox> {
 public:
  explicit InMemoryListBox(FocusScope* scope, bool sorted = false, bool visible = true)
      : InMemoryControl(scope, visible), sorted_(sorted) {}
  void AddItem(std::string_view text) override;
  // Takes the given place whether or not the list is sorted. AddItem searches a sorted list by
  // halves, so such a list should be filled through AddItem.
  void InsertItem(int index, std::string_view text) override;
  void RemoveItem(int index) override;
  void Clear() override;
  int ListCount() const override { return static_cast<int>(items_.size()); }
  std::string Item(int index) const override;
  int ListIndex() const override { return listIndex_; }
  void SetListIndex(int index) override;
  int TopIndex() const override { return topIndex_; }
  void SetTopIndex(int index) override;
  void SetTabStops(const TabStops& stops) override { tabStops_ = stops; }
  // Nothing is drawn, so there is nothing to bring up to date.
  void Refresh() override {}
  std::string Tag() const override { return tag_; }
  void SetTag(std::string_view tag) override { tag_ = tag; }

  const TabStops& CurrentTabStops() const { return tabStops_; }
  const std::deque<std::string>& Items() const { return items_; }

 private:
  // Fixed at construction; it makes AddItem look for a place by order instead of appending.
  bool sorted_;
  std::deque<std::string> items_;  // the memories list grows at the top
  // Either -1 for no selection or below ListCount(); RemoveItem and Clear adjust it to keep this
  // true.
  int listIndex_ = -1;
  int topIndex_ = 0;
  TabStops tabStops_{};
  std::string tag_;
};

class InMemoryComboBox : public InMemoryControl<ComboBox> {
 public:
  explicit InMemoryComboBox(FocusScope* scope, std::string_view text = "", bool visible = true)
      : InMemoryControl(scope, visible), text_(text) {}
  void AddItem(std::string_view text) override { items_.emplace_back(text); }
  void Clear() override;
  int ListCount() const override { return static_cast<int>(items_.size()); }
  std::string Item(int index) const override;
  int ListIndex() const override { return listIndex_; }
  // Choosing an item copies it into the text. An index out of range drops the choice but leaves
  // the text as it was.
  void SetListIndex(int index) override;
  std::string Text() const override { return text_; }
  // A typed text chooses no item.
  void SetText(std::string_view text) override;

 private:
  std::vector<std::string> items_;
  int listIndex_ = -1;
  // May match no item while listIndex_ is -1; otherwise it equals the chosen item.
  std::string text_;
};

class InMemoryMenuItem : public MenuItem {
 public:
  explicit InMemoryMenuItem(std::string_view caption = "", bool checked = false)
      : caption_(caption), checked_(checked) {}
  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }

 private:
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  bool checked_;
};

class InMemoryMenuItemArray : public MenuItemArray {
 public:
  // Element 0 is created here because Load copies its caption for new elements.
  explicit InMemoryMenuItemArray(std::string_view placeholderCaption = "") {
    items_.emplace(0, InMemoryMenuItem(placeholderCaption));
  }
  bool Exists(int index) const override { return items_.count(index) != 0; }
  bool Load(int index) override;
  bool Unload(int index) override;
  // Throws std::out_of_range when no such element is loaded. The reference stays valid while other
  // elements are loaded and unloaded, since map nodes do not move.
  MenuItem& Item(int index) override { return items_.at(index); }
  // Elements in index order.
  std::vector<int> Indexes() const;

 private:
  // A map, because Unload can leave gaps between indexes and Indexes relies on ascending
  // iteration.
  std::map<int, InMemoryMenuItem> items_;
};

}  // namespace torvane
