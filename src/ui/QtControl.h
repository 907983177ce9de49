#pragma once
// The part every Qt control shares: visibility and focus of the widget it wraps. The widget
// belongs to its Qt parent; the wrapper only points at it.

#include <QWidget>

namespace torvane {

template <typename Base, typename Widget>
class QtControl : public Base {
 public:
  explicit QtControl(Widget* widget) : widget_(widget) {}

  // The control's own flag, as the design means it: true while the window is still hidden too.
  bool Visible() const override { return !widget_->isHidden(); }
  void SetVisible(bool visible) override { widget_->setVisible(visible); }
  void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
  // The window's focus widget is this control (or a part of it), also while the window is
  // inactive or not shown yet: the focus it will have when it becomes active.
  bool HasFocus() const override {
    const QWidget* focused = widget_->window()->focusWidget();
    return focused != nullptr && (focused == widget_ || widget_->isAncestorOf(focused));
  }

  Widget* widget() const { return widget_; }

 protected:
  Widget* widget_;
};

}  // namespace torvane
