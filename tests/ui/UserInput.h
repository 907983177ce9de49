#pragma once
// What the user does and sees, for the window suites: keys go to whichever widget has the focus,
// as a keyboard's do, and pictures are read for where their ink begins.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace torvane::testing_support {

inline void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr) << "no widget has the focus";
  QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
}

inline void Type(const QString& text) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr) << "no widget has the focus";
  QTest::keyClicks(focused, text);
}

// The leftmost column of ink in the rows top to bottom of the image at or after x, -1 when
// there is none.
inline int FirstInkAfter(const QImage& image, int x, int top, int bottom, QRgb background) {
  for (int column = std::max(0, x); column < image.width(); ++column) {
    for (int row = top; row <= bottom; ++row) {
      if (image.pixel(column, row) != background) return column;
    }
  }
  return -1;
}

}  // namespace torvane::testing_support
