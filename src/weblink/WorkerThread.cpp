/*
 * Run queues pairs of work and completion under the mutex, and Serve takes them out one at a time
 * and runs the work on the background thread without holding the lock.
 */
#include "weblink/WorkerThread.h"

#include "forms/EventLoop.h"

namespace torvane {

WorkerThread::WorkerThread(EventLoop& loop) : loop_(loop), thread_([this] { Serve(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  // A job already taken out runs to its end and posts its completion before the join returns.
  thread_.join();
}

void WorkerThread::Run(std::function<void()> work, std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.emplace_back(std::move(work), std::move(done));
  }
  wake_.notify_one();
}

void WorkerThread::Serve() {
  while (true) {
    std::pair<std::function<void()>, std::function<void()>> job;
    {
      std::unique_lock lock(mutex_);
      // The condition is tested before sleeping, so a notification sent earlier is not lost.
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job.first();
    } catch (...) {
      // A failed piece of work still completes: done sees whatever result it left.
    }
    loop_.Post(std::move(job.second));
  }
}

}  // namespace torvane
