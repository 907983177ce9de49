#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace torvane {

QRect FitInside(const QRect& wanted, const QRect& available) {
  if (available.isEmpty()) return wanted;
  const QSize size = wanted.size().boundedTo(available.size());
  const int left =
      std::clamp(wanted.left(), available.left(), available.right() - size.width() + 1);
  const int top = std::clamp(wanted.top(), available.top(), available.bottom() - size.height() + 1);
  return {QPoint(left, top), size};
}

void FitOnScreen(QWidget& window, QPoint place) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // Before the window is shown its frame is not known yet: it counts as none.
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom());
  const QRect wanted(place, inner.size().grownBy(margins));
  const QRect fitted = FitInside(wanted, screen->availableGeometry());
  window.resize(fitted.size().shrunkBy(margins));
  window.move(fitted.topLeft());
}

}  // namespace torvane
