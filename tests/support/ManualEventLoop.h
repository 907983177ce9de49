#pragma once
// An event loop that a test turns by hand: posted work waits until RunPosted, timers tick only
// when the test says so.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "forms/EventLoop.h"

namespace torvane::testing_support {

class ManualEventLoop : public EventLoop {
 public:
  class Timer : public LoopTimer {
   public:
    explicit Timer(std::function<void()> tick) : tick_(std::move(tick)) {}
    void SetInterval(int milliseconds) override { interval_ = milliseconds; }
    int Interval() const override { return interval_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }
    void Tick() { tick_(); }

   private:
    std::function<void()> tick_;
    int interval_ = 0;
    bool enabled_ = false;
  };

  void Post(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
  }
  std::unique_ptr<LoopTimer> CreateTimer(std::function<void()> tick) override {
    auto timer = std::make_unique<Timer>(std::move(tick));
    timers_.push_back(timer.get());
    return timer;
  }
  int Run() override { return 0; }
  void Quit(int) override {}

  // Runs the work posted so far; returns how much there was.
  std::size_t RunPosted() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(posted_);
    }
    for (auto& work : batch)
      work();
    return batch.size();
  }
  // Ticks every enabled timer once; false when none was enabled.
  bool TickTimers() {
    bool ticked = false;
    for (Timer* timer : timers_) {
      if (!timer->Enabled()) continue;
      timer->Tick();
      ticked = true;
    }
    return ticked;
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<Timer*> timers_;  // the tests keep the link (and its timer) alive for the loop's life
};

}  // namespace torvane::testing_support
