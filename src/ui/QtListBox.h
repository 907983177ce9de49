#pragma once
// A list box over QListWidget: lines added at the end or at their sorted place, inserted at an
// index (the memories list grows at the top), Tab-separated columns on tab stops or on places of
// their own.

#include <QLineEdit>
#include <QListWidget>

#include <functional>
#include <vector>

#include "forms/Controls.h"
#include "ui/QtControl.h"

namespace torvane {

class TabStopDelegate;

// Reports the user's choices: a click (mouse, or Space on the current line) and a double click
// (mouse, or Enter; Enter clicks a list without a double click). Other keys go to the key
// handler first, which may discard them; Tab, Shift+Tab and Escape belong to the window and
// never do.
struct ListBoxHandlers {
  std::function<void()> click;
  std::function<void()> doubleClick;
  // The key code may be set to 0 to discard the key.
  std::function<void(int& keyCode)> keyDown;
  // The arrow, page and Home/End keys move to a line and click it (they are not the key
  // handler's then), as a list box's selection does when the keyboard moves it.
  bool keyboardMoveClicks = false;
};

class QtListBox : public QtControl<ListBox, QListWidget> {
 public:
  QtListBox(QListWidget* list, bool sorted);
  // The widget's signals call back into this wrapper: it stays where it was made.
  QtListBox(const QtListBox&) = delete;
  QtListBox& operator=(const QtListBox&) = delete;

  void SetHandlers(ListBoxHandlers handlers) { handlers_ = std::move(handlers); }

  // Each column begins after the widest text of the column before it in any line (never before
  // its tab stop), so that the columns of all lines stand one below the other. With maxShare
  // below 1 no column but the last takes more than that share of the list's width; a longer text
  // is cut short there (its tooltip shows it whole).
  void FitColumnsToWidestLines(double maxShare = 1.0);
  // The columns after the first begin these many pixels after it; longer texts are cut short.
  void PlaceColumns(QList<qreal> offsets);
  // What screen readers read for an empty line ("" for nothing).
  void SetEmptyLineName(const QString& name) { emptyLineName_ = name; }
  // Shows only the lines holding text, letter case aside ("" shows all); the lines stay in the
  // list for the logic.
  void SetFilter(const QString& text);
  const QString& Filter() const { return filter_; }
  // A field whose text is the filter: Down goes from it to the list, Enter chooses the first
  // line shown, Escape empties it. A cleared list empties it too.
  void AttachFilterField(QLineEdit* field);
  // The first line the filter shows, -1 when none.
  int FirstShownLine() const;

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
  friend class ListEvents;
  friend class FilterKeys;
  QListWidgetItem* MakeItem(std::string_view text);
  int SortedPlaceOf(std::string_view text) const;
  bool Shown(const QListWidgetItem* item) const;
  // Column widths and places after lines came or went.
  void Measure(const QString& line);
  void MeasureAll();
  void UpdateColumns();

  bool sorted_;
  TabStopDelegate* delegate_;  // owned by the list widget
  std::string tag_;
  int topIndex_ = 0;
  ListBoxHandlers handlers_;
  QString emptyLineName_;
  QString filter_;
  QLineEdit* filterField_ = nullptr;  // owned by its window
  bool fitColumns_ = false;
  double maxShare_ = 1.0;
  std::vector<qreal> widest_;  // per column, over all lines
};

}  // namespace torvane
