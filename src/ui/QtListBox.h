#pragma once
// A list box over QListWidget: lines added at the end or at their sorted place, inserted at an
// index (the memories list grows at the top), Tab-separated columns on tab stops.

#include <QListWidget>

#include <functional>

#include "forms/Controls.h"
#include "ui/QtControl.h"

namespace torvane {

class TabStopDelegate;

// Reports the user's choices: a click (mouse, or Space on the current line) and a double click
// (mouse, or Enter). Other keys go to the key handler first, which may discard them.
struct ListBoxHandlers {
  std::function<void()> click;
  std::function<void()> doubleClick;
  // The key code may be set to 0 to discard the key.
  std::function<void(int& keyCode)> keyDown;
};

class QtListBox : public QtControl<ListBox, QListWidget> {
 public:
  QtListBox(QListWidget* list, bool sorted);
  // The widget's signals call back into this wrapper: it stays where it was made.
  QtListBox(const QtListBox&) = delete;
  QtListBox& operator=(const QtListBox&) = delete;

  void SetHandlers(ListBoxHandlers handlers) { handlers_ = std::move(handlers); }

  void AddItem(std::string_view text) override;
  void InsertItem(int index, std::string_view text) override;
  void RemoveItem(int index) override;
  void Clear() override;
  int ListCount() const override { return widget_->count(); }
  std::string Item(int index) const override;
  int ListIndex() const override;
  void SetListIndex(int index) override;
  int TopIndex() const override;
  void SetTopIndex(int index) override;
  void SetTabStops(const TabStops& stops) override;
  void Refresh() override;
  std::string Tag() const override { return tag_; }
  void SetTag(std::string_view tag) override { tag_ = tag; }

 private:
  QListWidgetItem* MakeItem(std::string_view text) const;
  int SortedPlaceOf(std::string_view text) const;

  bool sorted_;
  TabStopDelegate* delegate_;  // owned by the list widget
  std::string tag_;
  int topIndex_ = 0;
  ListBoxHandlers handlers_;
};

}  // namespace torvane
