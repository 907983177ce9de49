#pragma once
// The event loop of the window: Qt's own. Posted work is a queued call on the loop's thread, a
// loop timer is a QTimer there, Run is the application's exec().

#include <QObject>

#include "forms/EventLoop.h"

namespace torvane {

class QtEventLoop : public EventLoop {
 public:
  // Binds to the calling thread, which must be the thread of the QApplication.
  QtEventLoop() = default;

  void Post(std::function<void()> work) override;
  std::unique_ptr<LoopTimer> CreateTimer(std::function<void()> tick) override;
  int Run() override;
  void Quit(int code = 0) override;

 private:
  QObject context_;  // lives on the loop's thread: queued calls to it run there
};

}  // namespace torvane
