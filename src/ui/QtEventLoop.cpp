#include "ui/QtEventLoop.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace torvane {
namespace {

class QtLoopTimer : public LoopTimer {
 public:
  QtLoopTimer(QObject* owner, std::function<void()> tick)
      : timer_(new QTimer(owner)), state_(std::make_shared<State>(State{std::move(tick)})) {
    timer_->setInterval(0);
    // The slot keeps the state alive while the tick runs, even if the tick destroys this timer.
    QObject::connect(timer_, &QTimer::timeout, timer_, [state = state_] {
      state->firing = true;
      state->tick();
      state->firing = false;
    });
  }

  ~QtLoopTimer() override {
    if (timer_.isNull()) return;  // went with the loop
    timer_->stop();
    if (state_->firing) {
      timer_->deleteLater();  // its tick is still running
    } else {
      delete timer_.data();
    }
  }

  void SetInterval(int milliseconds) override {
    if (!timer_.isNull()) timer_->setInterval(std::max(milliseconds, 0));
  }
  int Interval() const override { return timer_.isNull() ? 0 : timer_->interval(); }
  void SetEnabled(bool enabled) override {
    if (timer_.isNull()) return;
    if (!enabled) {
      timer_->stop();
    } else if (!timer_->isActive()) {
      timer_->start();
    }
  }
  bool Enabled() const override { return !timer_.isNull() && timer_->isActive(); }

 private:
  struct State {
    std::function<void()> tick;
    bool firing = false;
  };
  QPointer<QTimer> timer_;
  std::shared_ptr<State> state_;
};

}  // namespace

void QtEventLoop::Post(std::function<void()> work) {
  QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

std::unique_ptr<LoopTimer> QtEventLoop::CreateTimer(std::function<void()> tick) {
  return std::make_unique<QtLoopTimer>(&context_, std::move(tick));
}

int QtEventLoop::Run() {
  return QCoreApplication::exec();
}

void QtEventLoop::Quit(int code) {
  // Queued behind the work posted before it, so that work is done first.
  QMetaObject::invokeMethod(
      &context_, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

}  // namespace torvane
