#pragma once
// Twips of the window designs to pixels: 15 twips are one pixel at 96 dpi, scaled with the
// screen's logical dpi.

#include <QRect>
#include <QSize>

#include "forms/ControlSpec.h"

class QScreen;

namespace torvane {

class DesignScale {
 public:
  explicit DesignScale(double logicalDpi = 96.0) : factor_(logicalDpi / 96.0) {}
  // The scale of the screen (the primary one when screen is nullptr).
  static DesignScale ForScreen(const QScreen* screen = nullptr);

  int Px(int twips) const;
  QSize Size(int widthTwips, int heightTwips) const { return {Px(widthTwips), Px(heightTwips)}; }
  QRect Rect(const ControlSpec& spec) const {
    return {Px(spec.left), Px(spec.top), Px(spec.width), Px(spec.height)};
  }

 private:
  double factor_;
};

}  // namespace torvane
