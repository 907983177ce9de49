/*
 * Lowers a font's size in half-point steps until the caption of each captioned label, measured in
 * that font, is no wider than the label's scaled design width, or until a further step would pass
 * the lower limit.
 */
#include "ui/CaptionFont.h"

#include <QFontMetrics>

#include "ui/QtText.h"

namespace torvane {
namespace {

constexpr double kSmallestPointSize = 6.0;
constexpr double kPointStep = 0.5;

bool CaptionsFit(const QFont& font, std::span<const ControlSpec> controls,
                 const DesignScale& scale) {
  const QFontMetrics metrics(font);
  for (const ControlSpec& spec : controls) {
    if (spec.kind != ControlKind::Label || spec.caption.empty()) continue;
    if (metrics.horizontalAdvance(ToQt(spec.caption)) > scale.Px(spec.width)) return false;
  }
  return true;
}

}  // namespace

QFont FontFittingCaptions(QFont font, std::span<const ControlSpec> controls,
                          const DesignScale& scale) {
  if (font.pointSizeF() <= 0) return font;  // a pixel-sized font: leave it to the desktop
  // The limit is tested before the step is taken: 6.5 points may still become 6.0, but 6.0 stays
  // even if a caption is too wide.
  while (!CaptionsFit(font, controls, scale) &&
         font.pointSizeF() - kPointStep >= kSmallestPointSize) {
    font.setPointSizeF(font.pointSizeF() - kPointStep);
  }
  return font;
}

}  // namespace torvane
