#include "ui/DesignForm.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace torvane {
namespace {

// One share of the extra room, rounded the same way for every control, so that edges that
// meet at the design size still meet.
int Share(double share, int extra) {
  return static_cast<int>(std::lround(share * extra));
}

}  // namespace

DesignForm::DesignForm(QSize designSize, QWidget* parent)
    : QWidget(parent), designSize_(designSize) {
  setMinimumSize(designSize_);
  resize(designSize_);
}

void DesignForm::Place(QWidget* widget, QRect designRect, Follow follow) {
  placements_.push_back({widget, designRect, follow});
  Apply(placements_.back());
}

void DesignForm::Apply(const Placement& placement) const {
  const int extraWidth = std::max(0, width() - designSize_.width());
  const int extraHeight = std::max(0, height() - designSize_.height());
  const Follow& follow = placement.follow;
  QRect rect = placement.designRect;
  rect.translate(Share(follow.moveX, extraWidth), Share(follow.moveY, extraHeight));
  rect.setWidth(rect.width() + Share(follow.growX, extraWidth));
  rect.setHeight(rect.height() + Share(follow.growY, extraHeight));
  placement.widget->setGeometry(rect);
}

void DesignForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const Placement& placement : placements_)
    Apply(placement);
}

}  // namespace torvane
