/*
 * Paints the elements' mass percentages as segments laid from left to right. SetComposition keeps
 * its own copy of the elements, rewrites the description for screen readers and requests a
 * repaint; painting then works from that copy alone. ColourOf depends on nothing but the place, so
 * a table can show the same colours without a bar.
 */
#include "ui/MassFractionBar.h"

#include <QPainter>

#include <array>
#include <cmath>

#include "ui/QtText.h"

namespace torvane {
namespace {

// Colours that stay apart for most eyes (Okabe and Ito), then a few more.
constexpr std::array<QRgb, 10> kColours = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442, 0x0072B2,
                                           0xD55E00, 0xCC79A7, 0x999999, 0x882255, 0x44AA99};

// Black or white, whichever reads better on the colour.
QColor TextColourOn(const QColor& colour) {
  // Brightness from 0 to 1 with green weighing most: pure green has 0.587 and gets black text,
  // pure red has 0.299 and gets white.
  const double luminance = 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF();
  return luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

MassFractionBar::MassFractionBar(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Mass fractions"));
  setMinimumHeight(fontMetrics().height() + 10);
}

QColor MassFractionBar::ColourOf(std::size_t place) {
  // The colours repeat after ten, so place 10 has that of place 0. fromRgb ignores the alpha bits,
  // which the table leaves at zero, and gives an opaque colour.
  return QColor::fromRgb(kColours[place % kColours.size()]);
}

void MassFractionBar::SetComposition(const Composition& composition) {
  elements_ = composition.elements;
  QStringList parts;
  for (const ElementShare& share : elements_) {
    parts << QStringLiteral("%1 %2 %").arg(ToQt(share.symbol)).arg(share.massPercent, 0, 'f', 2);
  }
  setAccessibleDescription(parts.isEmpty() ? QStringLiteral("no elements")
                                           : QStringLiteral("By mass: ") + parts.join(", "));
  update();
}

QSize MassFractionBar::sizeHint() const {
  return {360, fontMetrics().height() + 12};
}

void MassFractionBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Half a pixel in on each side, so that the outline is not cut off at the widget's edge.
  const QRectF bar = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // This background is what remains visible when there are no elements.
  painter.fillRect(bar, palette().base());
  double left = bar.left();
  for (std::size_t place = 0; place < elements_.size(); ++place) {
    const ElementShare& share = elements_[place];
    const double width = bar.width() * share.massPercent / 100.0;
    const QRectF segment(left, bar.top(), width, bar.height());
    const QColor colour = ColourOf(place);
    painter.fillRect(segment, colour);
    const QString symbol = ToQt(share.symbol);
    // The symbol needs four pixels to spare: in a bar 200 wide, a share of 11.19 % is 22.38 wide
    // and takes a symbol of up to 18 pixels.
    if (painter.fontMetrics().horizontalAdvance(symbol) + 4 <= width) {
      painter.setPen(TextColourOn(colour));
      painter.drawText(segment, Qt::AlignCenter, symbol);
    }
    left += width;
  }
  // The outline comes last, or the segments would cover it.
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(bar);
}

}  // namespace torvane
