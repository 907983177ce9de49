/*
 * Converts twips to the nearest whole pixel: at 120 dpi the factor is 1.25, so 1200 twips give
 * 1200 / 15 * 1.25 = 100 pixels.
 */
#include "ui/DesignScale.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace torvane {

DesignScale DesignScale::ForScreen(const QScreen* screen) {
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // With no screen at all, 96 dpi makes the factor 1.
  return DesignScale(screen != nullptr ? screen->logicalDotsPerInch() : 96.0);
}

int DesignScale::Px(int twips) const {
  return static_cast<int>(std::lround(twips / 15.0 * factor_));
}

}  // namespace torvane
