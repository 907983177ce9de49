#pragma once
// Where costly work (hashing a password) runs so that the thread owning the state stays free to
// answer other requests: work runs elsewhere, then done runs on the state thread.

#include <functional>

namespace torvane {

class OffThreadWork {
 public:
  virtual ~OffThreadWork() = default;
  // work may run on another thread and must not touch the state; done runs on the state thread
  // after work has finished (it never runs when the work was dropped at shutdown).
  virtual void Run(std::function<void()> work, std::function<void()> done) = 0;
};

// Both steps at once, on the calling thread: for programs without an event loop, and tests.
class ImmediateWork final : public OffThreadWork {
 public:
  void Run(std::function<void()> work, std::function<void()> done) override {
    work();
    done();
  }
};

}  // namespace torvane
