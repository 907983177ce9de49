#pragma once
// The event loop of the thread that owns all state. Work posted from any thread (the network
// threads of the request link) runs on that thread, one piece at a time, in the order posted;
// timers tick there too. The window runs Qt's loop behind this seam; headless runs a plain one.

#include <functional>
#include <memory>

namespace torvane {

// A timer of the loop: while enabled it calls its tick every interval (0 = at the next turn of
// the loop), on the loop's thread.
class LoopTimer {
 public:
  virtual ~LoopTimer() = default;
  virtual void SetInterval(int milliseconds) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Safe from any thread.
  virtual void Post(std::function<void()> work) = 0;
  // A disabled timer that calls tick; it stops when destroyed.
  virtual std::unique_ptr<LoopTimer> CreateTimer(std::function<void()> tick) = 0;
  // Runs the loop until Quit; returns the code given to Quit.
  virtual int Run() = 0;
  // Ends Run after the work in hand; safe from any thread.
  virtual void Quit(int code = 0) = 0;
};

}  // namespace torvane
