#pragma once
// Windows open inside the screen's available area: a window wanted partly off it moves in, and
// one larger than it shrinks to it.

#include <QMargins>
#include <QRect>

class QWidget;

namespace torvane {

// The rectangle nearest to wanted (its size first, then its place) that lies inside available.
QRect FitInside(const QRect& wanted, const QRect& available);

// Resizes and moves a window (its frame, where the window system has told it) to fit inside the
// available area of its screen, wanted at place (the frame's top left corner) with its size.
void FitOnScreen(QWidget& window, QPoint place);

// Fits the window again once it is shown and its frame is known (the window system adds it
// after the window was placed), if the frame then reaches off the available area.
void FitOnScreenWhenShown(QWidget& window);

}  // namespace torvane
