#pragma once
// Toolkit-neutral controls. The logic reads and writes windows only through these interfaces, so
// every window runs in a test (or in the one-shot and headless modes) without a display.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvane {

class Control {
 public:
  virtual ~Control() = default;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetFocus() = 0;
  virtual bool HasFocus() const = 0;
  // The simplex window moves the focus only when it is not already on a command button.
  virtual bool IsCommandButton() const { return false; }
};

class Label : public Control {
 public:
  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;
};

class TextBox : public Control {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
  // Caret position counted in characters before the caret (0 = before the first one).
  virtual int SelStart() const = 0;
  virtual void SetSelStart(int start) = 0;
  virtual int SelLength() const = 0;
  virtual void SetSelLength(int length) = 0;
};

class Button : public Control {
 public:
  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  bool IsCommandButton() const override { return true; }
};

using TabStops = std::array<std::int16_t, 5>;

class ListBox : public Control {
 public:
  // Adds at the end, or at the sorted place for a sorted list.
  virtual void AddItem(std::string_view text) = 0;
  virtual void InsertItem(int index, std::string_view text) = 0;
  virtual void RemoveItem(int index) = 0;
  virtual void Clear() = 0;
  virtual int ListCount() const = 0;
  virtual std::string Item(int index) const = 0;
  // -1 = no line selected.
  virtual int ListIndex() const = 0;
  virtual void SetListIndex(int index) = 0;
  virtual int TopIndex() const = 0;
  virtual void SetTopIndex(int index) = 0;
  // Positions in dialog units; lines align their Tab-separated columns on them.
  virtual void SetTabStops(const TabStops& stops) = 0;
  virtual void Refresh() = 0;
  // A free text kept with the control.
  virtual std::string Tag() const = 0;
  virtual void SetTag(std::string_view tag) = 0;
};

// Sets five tab stops of a list box and redraws it.
inline void SetTabStops(ListBox& listBox, std::int16_t t1, std::int16_t t2, std::int16_t t3,
                        std::int16_t t4, std::int16_t t5) {
  listBox.SetTabStops(TabStops{t1, t2, t3, t4, t5});
  listBox.Refresh();
}

// A combo box: a text (typed, or the chosen item's) and a list of items. Choosing an item by
// SetListIndex sets the text; like every programmatic change it runs no handler: the logic calls
// its own handler where a choice must act, and views report only the user's actions.
class ComboBox : public Control {
 public:
  virtual void AddItem(std::string_view text) = 0;
  virtual void Clear() = 0;
  virtual int ListCount() const = 0;
  virtual std::string Item(int index) const = 0;
  // -1 = no item chosen.
  virtual int ListIndex() const = 0;
  virtual void SetListIndex(int index) = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
};

class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

// A control array of menu items: element 0 exists from the start, the others are created and
// removed at run time.
class MenuItemArray {
 public:
  virtual ~MenuItemArray() = default;
  virtual bool Exists(int index) const = 0;
  // Creates element index; returns false when it exists already.
  virtual bool Load(int index) = 0;
  // Removes element index (never element 0); returns false when there is none.
  virtual bool Unload(int index) = 0;
  // Element index; it must exist.
  virtual MenuItem& Item(int index) = 0;
};

}  // namespace torvane
