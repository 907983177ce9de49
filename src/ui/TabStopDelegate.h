#pragma once
// Draws list lines with their Tab-separated columns aligned on tab stops given in dialog units
// (a quarter of the list font's average character width), as a list box with tab stops does.

#include <QStyledItemDelegate>

#include "forms/Controls.h"

namespace torvane {

class TabStopDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetTabStops(const TabStops& stops) {
    stops_ = stops;
    hasStops_ = true;
  }
  // The stops in pixels for font metrics of that average character width.
  QList<qreal> StopPixels(qreal averageCharWidth) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  TabStops stops_{};
  bool hasStops_ = false;
};

// The average character width as the dialog units count it: the width of the alphabet in both
// cases, divided by 52.
qreal AverageCharWidth(const QFontMetricsF& metrics);

}  // namespace torvane
