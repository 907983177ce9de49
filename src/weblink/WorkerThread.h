#pragma once
// One background thread that runs work in the order given and hands each completion back to the
// state thread through its event loop. The loop must outlive the worker.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "weblink/OffThreadWork.h"

namespace torvane {

class EventLoop;

class WorkerThread final : public OffThreadWork {
 public:
  explicit WorkerThread(EventLoop& loop);
  // Finishes the work in hand and drops the rest.
  ~WorkerThread() override;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void Run(std::function<void()> work, std::function<void()> done) override;

 private:
  void Serve();

  EventLoop& loop_;
  std::mutex mutex_;  // guards jobs_ and stopping_
  std::condition_variable wake_;
  std::deque<std::pair<std::function<void()>, std::function<void()>>> jobs_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts after everything it uses
};

}  // namespace torvane
