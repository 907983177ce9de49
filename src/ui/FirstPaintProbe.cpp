/*
 * Watches one window for its first paint event through an event filter, then writes a single line
 * of figures and leaves the event loop with code 0. Unless the environment variable holds some
 * text, no filter is installed.
 */
#include "ui/FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/WholeFile.h"

namespace torvane {
namespace {

// A "Name:   N kB" line of a /proc file, 0 when absent.
long KilobytesOf(const char* path, const std::string& name) {
  const std::string content = ReadWholeFile(path).value_or("");
  const std::string wanted = "\n" + name + ":";
  // The newline put in front lets the first line match too. It also shifts positions by one: for
  // "VmRSS: 12 kB", at is 0 and wanted has 7 characters, so atol starts at index 6, just after the
  // colon.
  const std::size_t at = ("\n" + content).find(wanted);
  return at == std::string::npos ? 0 : std::atol(content.c_str() + at + wanted.size() - 1);
}

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget& window) : QObject(&window) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint || reported_) return false;
    reported_ = true;
    // The frame reaches the screen when this paint pass ends: report just after it.
    QTimer::singleShot(0, this, [] {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::fprintf(stderr, "first-paint-us %lld rss-kb %ld pss-kb %ld\n",
                   static_cast<long long>(
                       std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
                   KilobytesOf("/proc/self/status", "VmRSS"),
                   KilobytesOf("/proc/self/smaps_rollup", "Pss"));
      std::fflush(stderr);
      QCoreApplication::exit(0);
    });
    // False passes the event on, so the window still paints.
    return false;
  }

 private:
  bool reported_ = false;
};

}  // namespace

void ReportFirstPaintIfAsked(QWidget& window) {
  const char* asked = std::getenv("TORVANE_REPORT_FIRST_PAINT");
  if (asked == nullptr || *asked == '\0') return;
  // The window is the filter's parent and deletes it.
  window.installEventFilter(new FirstPaint(window));
}

}  // namespace torvane
