#pragma once
// Menu items over QAction, and control arrays of them over a QMenu: element 0 is the design's
// placeholder, the others are made and removed at run time and kept in index order.

#include <QAction>
#include <QMenu>

#include <functional>
#include <map>
#include <memory>

#include "forms/Controls.h"

namespace torvane {

class QtMenuItem : public MenuItem {
 public:
  explicit QtMenuItem(QAction* action) : action_(action) {}
  std::string Caption() const override;
  void SetCaption(std::string_view caption) override;
  bool Visible() const override { return action_->isVisible(); }
  void SetVisible(bool visible) override { action_->setVisible(visible); }
  bool Enabled() const override { return action_->isEnabled(); }
  void SetEnabled(bool enabled) override { action_->setEnabled(enabled); }
  bool Checked() const override { return action_->isChecked(); }
  void SetChecked(bool checked) override;

  QAction* action() const { return action_; }

 private:
  QAction* action_;
};

// A check item whose mark the logic alone sets: choosing it reports the choice and leaves the
// mark to the handler (Qt would otherwise flip it before the handler runs).
void ReportChoiceOnly(QAction* checkItem, std::function<void()> chosen);

class QtMenuItemArray : public MenuItemArray {
 public:
  // chosen(index) runs when the user chooses element index.
  QtMenuItemArray(QMenu* menu, QAction* placeholder, std::function<void(int)> chosen);

  bool Exists(int index) const override { return items_.count(index) != 0; }
  bool Load(int index) override;
  bool Unload(int index) override;
  MenuItem& Item(int index) override { return *items_.at(index); }

 private:
  void Connect(int index, QAction* action);

  QMenu* menu_;
  std::function<void(int)> chosen_;
  std::map<int, std::unique_ptr<QtMenuItem>> items_;
};

}  // namespace torvane
