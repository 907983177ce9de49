#include "ui/ScreenFit.h"

#include <QEvent>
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

namespace {

bool FitsItsScreen(const QWidget& window) {
  const QScreen* screen = window.screen();
  return screen == nullptr || screen->availableGeometry().contains(window.frameGeometry());
}

// Watches the window's first frames: a frame the window system has added only now may reach
// off the screen.
class RefitWhenShown : public QObject {
 public:
  explicit RefitWhenShown(QWidget& window) : QObject(&window), window_(window) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Show && event->type() != QEvent::Paint) return false;
    if (!FitsItsScreen(window_)) FitOnScreen(window_, window_.frameGeometry().topLeft());
    if (event->type() == QEvent::Paint) deleteLater();  // the frame is known by the first paint
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

void FitOnScreenWhenShown(QWidget& window) {
  window.installEventFilter(new RefitWhenShown(window));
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
