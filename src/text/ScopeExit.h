#pragma once
// Runs a function when the scope that holds the guard ends, also when a failure unwinds it: the
// program's one form of "put it back afterwards" (a flag, a mode, a text half done).

#include <utility>

namespace torvane {

template <typename Function>
class [[nodiscard]] ScopeExit {
 public:
  explicit ScopeExit(Function atExit) : atExit_(std::move(atExit)) {}
  ~ScopeExit() { atExit_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Function atExit_;
};

}  // namespace torvane
