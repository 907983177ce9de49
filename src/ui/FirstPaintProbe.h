#pragma once
// For the start-up benchmark: with TORVANE_REPORT_FIRST_PAINT set, the program prints on standard
// error when the window's first frame is on the screen (wall clock, microseconds) and how much
// memory it uses, then ends.

class QWidget;

namespace torvane {

void ReportFirstPaintIfAsked(QWidget& window);

}  // namespace torvane
