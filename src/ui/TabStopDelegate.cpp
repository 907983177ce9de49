/*
 * Paints a list line in two passes: the style draws the item without its text, then the delegate
 * draws the text itself with tab stops in pixels. At each paint AverageCharWidth measures the
 * item's font and StopPixels turns the dialog units into pixels, so the columns follow a change of
 * font.
 */
#include "ui/TabStopDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

namespace torvane {
namespace {

constexpr qreal kDialogUnitsPerChar = 4.0;
// Without stops of its own a list has one every 32 dialog units (8 characters).
constexpr int kDefaultStopDistance = 32;
// Stops beyond the last given one keep the distance of the last two.
constexpr int kFollowingStops = 16;

}  // namespace

qreal AverageCharWidth(const QFontMetricsF& metrics) {
  return metrics.horizontalAdvance(
             QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
         52.0;
}

// With an average width of 8 a unit is 2 pixels: stops at 40 and 100 give 80 and 200, then 320,
// 440 and so on, at the last distance of 60 units. Without stops the list is 64, 128, 192 and so
// on.
QList<qreal> TabStopDelegate::StopPixels(qreal averageCharWidth) const {
  const qreal unit = averageCharWidth / kDialogUnitsPerChar;
  QList<qreal> pixels;
  int last = 0;
  int distance = kDefaultStopDistance;
  if (hasStops_) {
    for (std::int16_t stop : stops_) {
      // A skipped stop changes neither last nor distance.
      if (stop <= last) continue;  // stops only go to the right
      distance = stop - last;
      last = stop;
      pixels.append(last * unit);
    }
  }
  for (int i = 0; i < kFollowingStops; ++i) {
    last += distance;
    pixels.append(last * unit);
  }
  return pixels;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  // Must come before drawControl, or the style would draw the text as well, beneath the aligned
  // columns.
  item.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
  QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
  layout.setWrapMode(QTextOption::NoWrap);
  layout.setTabArray(StopPixels(AverageCharWidth(QFontMetricsF(item.font))));
  painter->save();
  painter->setFont(item.font);
  const bool selected = (item.state & QStyle::State_Selected) != 0;
  const QPalette::ColorGroup group =
      (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(QRectF(textRect), text, layout);
  painter->restore();
}

}  // namespace torvane
