/*
 * Lets the logic read and change menu actions, and grows or shrinks a row of them inside one menu.
 * The constructor enters the placeholder as element 0; Load and Unload then change the map and the
 * menu together, so the menu shows the elements in index order. A triggered action passes its
 * index to chosen_.
 */
#include "ui/QtMenuItems.h"

#include <QSignalBlocker>

#include "ui/QtText.h"

namespace torvane {

std::string QtMenuItem::Caption() const {
  return FromQt(action_->text());
}

void QtMenuItem::SetCaption(std::string_view caption) {
  action_->setText(ToQt(caption));
}

void QtMenuItem::SetChecked(bool checked) {
  action_->setCheckable(true);
  action_->setChecked(checked);
}

void ReportChoiceOnly(QAction* checkItem, std::function<void()> chosen) {
  QObject::connect(checkItem, &QAction::triggered, checkItem,
                   [checkItem, chosen = std::move(chosen)](bool nowChecked) {
                     {
                       // Qt has flipped the mark before triggered arrives: an unchecked item comes
                       // with nowChecked true and goes back to false, without a toggled signal.
                       const QSignalBlocker quiet(checkItem);
                       checkItem->setChecked(!nowChecked);
                     }
                     chosen();
                   });
}

QtMenuItemArray::QtMenuItemArray(QMenu* menu, QAction* placeholder, std::function<void(int)> chosen)
    : menu_(menu), chosen_(std::move(chosen)) {
  items_.emplace(0, std::make_unique<QtMenuItem>(placeholder));
  Connect(0, placeholder);
}

void QtMenuItemArray::Connect(int index, QAction* action) {
  QObject::connect(action, &QAction::triggered, menu_, [this, index] { chosen_(index); });
}

bool QtMenuItemArray::Load(int index) {
  if (index <= 0 || Exists(index)) return false;
  // A new element takes the placeholder's caption, and its place follows the index order.
  auto* action = new QAction(items_.at(0)->action()->text(), menu_);
  // With elements 0, 2 and 5, Load(3) inserts before 5; Load(7) finds none, and the null action
  // appends.
  const auto next = items_.upper_bound(index);
  menu_->insertAction(next == items_.end() ? nullptr : next->second->action(), action);
  Connect(index, action);
  items_.emplace(index, std::make_unique<QtMenuItem>(action));
  return true;
}

bool QtMenuItemArray::Unload(int index) {
  // Element 0 must stay, since Load copies its caption.
  if (index <= 0) return false;
  const auto it = items_.find(index);
  if (it == items_.end()) return false;
  QAction* action = it->second->action();
  items_.erase(it);
  menu_->removeAction(action);
  action->deleteLater();  // it may be the item whose choice is running
  return true;
}

}  // namespace torvane
