#pragma once
// The values of the numbered memories as expressions read them ("M" and a number): slots 1 to
// kMaxMemories, each holding a value once one was stored there; slot 0 always reads 0.

#include <array>
#include <cstddef>

namespace torvane {

inline constexpr int kMaxMemories = 1000;

class MemoryRegisters {
 public:
  static constexpr std::size_t kSlots = kMaxMemories + 1;

  void Set(int number, double value) {
    values_.at(static_cast<std::size_t>(number)) = value;
    held_.at(static_cast<std::size_t>(number)) = number != 0;
  }
  double Value(int number) const { return values_.at(static_cast<std::size_t>(number)); }
  // Whether a value was stored in slot number since the slots were last forgotten.
  bool Holds(int number) const {
    return number >= 1 && number <= kMaxMemories && held_[static_cast<std::size_t>(number)];
  }
  // No slot holds a value any more: no expression reads one of before.
  void ForgetAll() {
    values_.fill(0);
    held_.fill(false);
  }

 private:
  std::array<double, kSlots> values_{};
  std::array<bool, kSlots> held_{};
};

}  // namespace torvane
