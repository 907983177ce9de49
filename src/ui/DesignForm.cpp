/*
 * Keeps the design rectangle of each placed widget and computes its geometry afresh from that at
 * each resize, so repeated resizing adds up no drift. Place applies the same rule at once,
 * whatever size the form has by then.
 */
#include "ui/DesignForm.h"

#include <QResizeEvent>

#include <algorithm>

namespace torvane {

DesignForm::DesignForm(QSize designSize, QWidget* parent)
    : QWidget(parent), designSize_(designSize) {
  setMinimumSize(designSize_);
  resize(designSize_);
}

void DesignForm::Place(QWidget* widget, QRect designRect, unsigned anchors) {
  placements_.push_back({widget, designRect, anchors});
  Apply(placements_.back());
}

void DesignForm::Apply(const Placement& placement) const {
  // Never negative, so a smaller form leaves widgets at their design places. With a design width
  // of 400 and a form 450 wide, kMoveX shifts by 50 and kGrowX widens by 50.
  const int extraWidth = std::max(0, width() - designSize_.width());
  const int extraHeight = std::max(0, height() - designSize_.height());
  QRect rect = placement.designRect;
  if (placement.anchors & kMoveX) rect.translate(extraWidth, 0);
  if (placement.anchors & kMoveY) rect.translate(0, extraHeight);
  if (placement.anchors & kGrowX) rect.setWidth(rect.width() + extraWidth);
  if (placement.anchors & kGrowY) rect.setHeight(rect.height() + extraHeight);
  placement.widget->setGeometry(rect);
}

void DesignForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (const Placement& placement : placements_)
    Apply(placement);
}

}  // namespace torvane
