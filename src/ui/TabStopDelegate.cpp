/*
 * Draws an item's text itself once the style has drawn the rest, so that Tab-separated columns
 * line up from line to line. paint places the columns at the pixel offsets if SetColumnOffsets
 * gave some; otherwise Qt's text layout expands the Tabs at the stops from StopPixels. helpEvent
 * shows a tooltip only for a line it finds too long. With offsets both go through DrawColumns, so
 * the tooltip test follows the same placing rules as the painting.
 */
#include "ui/TabStopDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QTextOption>
#include <QToolTip>

#include <algorithm>

namespace torvane {
namespace {

constexpr qreal kDialogUnitsPerChar = 4.0;
// Without stops of its own a list has one every 32 dialog units (8 characters).
constexpr int kDefaultStopDistance = 32;
// Stops beyond the last given one keep the distance of the last two.
constexpr int kFollowingStops = 16;

// The text rectangle of an item as the style lays it out, as far as the list shows it (a line
// wider than the list is as wide as its text).
QRectF TextRectOf(const QStyleOptionViewItem& item) {
  const QWidget* widget = item.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  QRectF rect(style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget));
  if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
    // Ellipses and the cut test go by the visible part: in a viewport 200 wide, a right edge of
    // 500 becomes 198.
    rect.setRight(std::min(rect.right(), qreal(view->viewport()->width() - 2)));
  }
  return rect;
}

}  // namespace

qreal AverageCharWidth(const QFontMetricsF& metrics) {
  return metrics.horizontalAdvance(
             QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
         52.0;
}

qreal TabStopDelegate::ColumnGap(const QFontMetricsF& metrics) {
  return AverageCharWidth(metrics);
}

// With an average width of 8 a unit is 2 pixels: stops 40 and 100 give 80 and 200, then 320, 440
// and so on at the last distance of 60. A stop not beyond the one before is skipped and leaves the
// distance alone; with no usable stop the default spacing holds.
QList<qreal> TabStopDelegate::StopPixels(qreal averageCharWidth) const {
  const qreal unit = averageCharWidth / kDialogUnitsPerChar;
  QList<qreal> pixels;
  int last = 0;
  int distance = kDefaultStopDistance;
  if (hasStops_) {
    for (std::int16_t stop : stops_) {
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

// Empty offsets switch back to the tab stops. No repaint is asked for here.
void TabStopDelegate::SetColumnOffsets(QList<qreal> offsets, bool cutLong) {
  offsets_ = std::move(offsets);
  cutLong_ = cutLong;
}

bool TabStopDelegate::DrawColumns(QPainter* painter, const QRectF& textRect, const QString& text,
                                  const QFont& font) const {
  const QFontMetricsF metrics(font);
  const qreal gap = ColumnGap(metrics);
  const QStringList columns = text.split(QLatin1Char('\t'));
  bool cut = false;
  qreal end = textRect.left();
  for (qsizetype i = 0; i < columns.size(); ++i) {
    qreal left = textRect.left();
    if (i > 0) {
      const qreal place = i - 1 < offsets_.size() ? textRect.left() + offsets_[i - 1] : end + gap;
      // With cutLong the column before was already held a gap short of this place. Otherwise a
      // long one pushes this column on: with offset 50, gap 8 and a first column 60 wide, it
      // begins at 68.
      left = cutLong_ ? place : std::max(place, end + gap);
    }
    const bool last = i + 1 == columns.size();
    qreal right = textRect.right();
    if (!last && cutLong_ && i < offsets_.size()) right = textRect.left() + offsets_[i] - gap;
    QString shown = columns[i];
    if (cutLong_ && metrics.horizontalAdvance(shown) > right - left) {
      shown = metrics.elidedText(shown, Qt::ElideRight, std::max<qreal>(0, right - left));
      cut = true;
    } else if (last && left + metrics.horizontalAdvance(shown) > textRect.right()) {
      cut = true;  // runs out of the list
    }
    // helpEvent passes no painter, as it needs only the result.
    if (painter != nullptr) {
      painter->drawText(
          QRectF(left, textRect.top(), std::max<qreal>(0, right - left), textRect.height()),
          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    // Measured on the text as shown, so a shortened column does not push on a following one
    // without an offset.
    end = left + metrics.horizontalAdvance(shown);
  }
  return cut;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  // The style would otherwise draw the text too, under the columns drawn below.
  item.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

  const QRectF textRect = TextRectOf(item);
  // The view's other items share this painter, so font, pen and clip must not outlast this one.
  painter->save();
  painter->setFont(item.font);
  const bool selected = (item.state & QStyle::State_Selected) != 0;
  const QPalette::ColorGroup group =
      (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  if (!offsets_.isEmpty()) {
    painter->setClipRect(textRect);
    DrawColumns(painter, textRect, text, item.font);
  } else {
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabArray(StopPixels(AverageCharWidth(QFontMetricsF(item.font))));
    painter->drawText(textRect, text, layout);
  }
  painter->restore();
}

bool TabStopDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QString text = item.text;
  bool cut = false;
  if (!offsets_.isEmpty()) {
    cut = DrawColumns(nullptr, TextRectOf(item), text, item.font);
  } else {
    cut = QFontMetricsF(item.font).horizontalAdvance(QString(text).replace('\t', "    ")) >
          TextRectOf(item).width();
  }
  if (!cut) {
    // A tooltip still open from another line would not belong to this one.
    QToolTip::hideText();
    return true;
  }
  QToolTip::showText(event->globalPos(), QString(text).replace(QLatin1Char('\t'), "   "), view);
  return true;
}

}  // namespace torvane
