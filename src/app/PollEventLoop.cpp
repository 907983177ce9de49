/*
 * Runs posted work and timer ticks on one thread, which sleeps in poll between them. Post and Quit
 * change the state under the mutex and then write to an eventfd, which ends the sleep; signals
 * arrive through a descriptor in the same poll. Each pass of Run looks for a quit, waits, clears
 * the wakeups, checks signals, runs the posted batch and then fires the due timers.
 */
#include "app/PollEventLoop.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace torvane {

// The loop holds plain pointers to its timers and each timer unregisters itself when destroyed, so
// the loop must outlive them.
class PollEventLoop::Timer : public LoopTimer {
 public:
  Timer(PollEventLoop& loop, std::function<void()> tick) : loop_(loop), tick_(std::move(tick)) {
    loop_.timers_.push_back(this);
  }
  ~Timer() override { std::erase(loop_.timers_, this); }

  void SetInterval(int milliseconds) override {
    interval_ = std::max(milliseconds, 0);
    // A new interval restarts the wait of a running timer from now, whereas enabling one that
    // already runs leaves its due time alone.
    if (enabled_) Arm();
  }
  int Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override {
    if (enabled && !enabled_) Arm();
    enabled_ = enabled;
  }
  bool Enabled() const override { return enabled_; }

  Clock::time_point Due() const { return due_; }
  void Fire() {
    Arm();  // the next tick counts from this one, as a window timer's does
    // The tick may destroy this timer, and the function with it: call a copy.
    const std::function<void()> tick = tick_;
    tick();
  }

 private:
  void Arm() { due_ = Clock::now() + std::chrono::milliseconds(interval_); }

  PollEventLoop& loop_;
  std::function<void()> tick_;
  int interval_ = 0;
  bool enabled_ = false;
  Clock::time_point due_{};
};

PollEventLoop::PollEventLoop() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wakeFd_ < 0) throw std::runtime_error("the event loop cannot be set up");
}

PollEventLoop::~PollEventLoop() {
  ::close(wakeFd_);
  if (signalFd_ >= 0) ::close(signalFd_);
}

void PollEventLoop::Wake() {
  const std::uint64_t one = 1;
  // A full counter still wakes the loop; nothing else can go wrong with an eventfd.
  [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void PollEventLoop::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
  }
  // The work is queued before the wakeup, so the woken loop finds it.
  Wake();
}

std::unique_ptr<LoopTimer> PollEventLoop::CreateTimer(std::function<void()> tick) {
  return std::make_unique<Timer>(*this, std::move(tick));
}

void PollEventLoop::Quit(int code) {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    exitCode_ = code;
  }
  Wake();
}

void PollEventLoop::QuitOnSignals(std::initializer_list<int> signals) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : signals)
    sigaddset(&set, signal);
  // Unless blocked, the signals would take their normal effect instead of waiting to be read from
  // the descriptor.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  if (signalFd_ >= 0) ::close(signalFd_);
  signalFd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

// Milliseconds until the next enabled timer is due; -1 when none is.
int PollEventLoop::Timeout() const {
  const Clock::time_point now = Clock::now();
  long long soonest = -1;
  for (const Timer* timer : timers_) {
    if (!timer->Enabled()) continue;
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(timer->Due() - now).count();
    // An overdue timer gives 0, since poll takes a negative timeout as waiting without end. The
    // cap below leaves -1 as it is and cuts longer waits to 60000, after which Run simply computes
    // the rest again.
    const long long clamped = std::max<long long>(wait, 0);
    if (soonest < 0 || clamped < soonest) soonest = clamped;
  }
  return static_cast<int>(std::min<long long>(soonest, 60'000));
}

void PollEventLoop::DrainWakeups() {
  std::uint64_t count = 0;
  // The first read empties the counter; the next one fails because the descriptor does not block,
  // and that ends the loop.
  while (::read(wakeFd_, &count, sizeof count) > 0) {
  }
}

bool PollEventLoop::SignalArrived() {
  if (signalFd_ < 0) return false;
  signalfd_siginfo info;
  bool arrived = false;
  while (::read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
    arrived = true;
  return arrived;
}

void PollEventLoop::RunPosted() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the batch out lets work call Post without a deadlock on the mutex. Whatever it posts
    // runs in the next pass, so timers and signals get their turn.
    batch.swap(posted_);
  }
  for (auto& work : batch)
    work();
}

void PollEventLoop::FireDueTimers() {
  const Clock::time_point now = Clock::now();
  // A tick may create or destroy timers: walk a copy, and fire only those still registered.
  const std::vector<Timer*> timers = timers_;
  for (Timer* timer : timers) {
    // The pointer is only compared until it is found, as an earlier tick may have destroyed the
    // timer.
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) continue;
    if (timer->Enabled() && timer->Due() <= now) timer->Fire();
  }
}

int PollEventLoop::Run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (quit_) {
        // Cleared so that Run can be called again; work still posted stays queued for that call.
        quit_ = false;
        return exitCode_;
      }
    }
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
    const int ready = ::poll(fds, signalFd_ >= 0 ? 2 : 1, Timeout());
    if (ready < 0 && errno != EINTR) throw std::runtime_error("the event loop cannot wait");
    // Wakeups are cleared before the work is taken. In the other order, a Post falling between the
    // two would lose its wakeup and could wait for the next timer.
    DrainWakeups();
    if (SignalArrived()) {
      Quit(0);  // nothing more is taken up; the work in hand is done
      continue;
    }
    RunPosted();
    FireDueTimers();
  }
}

}  // namespace torvane
