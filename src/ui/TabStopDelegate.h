#pragma once
// Draws list lines with their Tab-separated columns aligned on tab stops given in dialog units
// (a quarter of the list font's average character width), as a list box with tab stops does; or
// on column places given in pixels, where a column too long for its room may be cut short with
// an ellipsis.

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

  // Column i + 1 begins offsets[i] pixels after the first column's text; a column never begins
  // before the end of the one before it. With cutLong, a column longer than its room ends in an
  // ellipsis instead. Without offsets the tab stops place the columns.
  void SetColumnOffsets(QList<qreal> offsets, bool cutLong);
  // The room between two columns, in pixels.
  static qreal ColumnGap(const QFontMetricsF& metrics);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // A line cut short shows whole in its tooltip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  // Draws the columns at their places; true when one of them had to be cut short.
  bool DrawColumns(QPainter* painter, const QRectF& textRect, const QString& text,
                   const QFont& font) const;

  TabStops stops_{};
  bool hasStops_ = false;
  QList<qreal> offsets_;
  bool cutLong_ = false;
};

// The average character width as the dialog units count it: the width of the alphabet in both
// cases, divided by 52.
qreal AverageCharWidth(const QFontMetricsF& metrics);

}  // namespace torvane
