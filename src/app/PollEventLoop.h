#pragma once
// The plain event loop of the headless program: one thread waits in poll() for posted work, the
// next timer and, when asked, the signals that end the program.

#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "forms/EventLoop.h"

namespace torvane {

class PollEventLoop : public EventLoop {
 public:
  PollEventLoop();
  ~PollEventLoop() override;
  PollEventLoop(const PollEventLoop&) = delete;
  PollEventLoop& operator=(const PollEventLoop&) = delete;

  void Post(std::function<void()> work) override;
  std::unique_ptr<LoopTimer> CreateTimer(std::function<void()> tick) override;
  int Run() override;
  void Quit(int code = 0) override;

  // Run ends (code 0) when one of these signals arrives, after the work in hand. Blocks them in
  // the calling thread: call it before starting other threads, which inherit the mask.
  void QuitOnSignals(std::initializer_list<int> signals);

 private:
  using Clock = std::chrono::steady_clock;
  class Timer;
  friend class Timer;

  void Wake();
  int Timeout() const;
  void RunPosted();
  void FireDueTimers();
  void DrainWakeups();
  bool SignalArrived();

  int wakeFd_ = -1;
  int signalFd_ = -1;
  std::mutex mutex_;  // guards posted_, quit_ and exitCode_
  std::deque<std::function<void()>> posted_;
  bool quit_ = false;
  int exitCode_ = 0;
  std::vector<Timer*> timers_;  // touched on the loop's thread only
};

}  // namespace torvane
