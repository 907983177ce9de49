#pragma once
// The values of the numbered memories as expressions read them ("M" and a number): slots 1 to
// kMaxMemories, each holding a value once one was stored there; slot 0 always reads 0. Each
// value has the significant figures it counts with where results show the digits of their
// input (0: exact).

#include <array>
#include <cstddef>
#include <cstdint>

namespace torvane {

inline constexpr int kMaxMemories = 1000;

class MemoryRegisters {
 public:
  static constexpr std::size_t kSlots = kMaxMemories + 1;

  void Set(int number, double value, int figures = 0) {
    values_.at(static_cast<std::size_t>(number)) = value;
    held_.at(static_cast<std::size_t>(number)) = number != 0;
    figures_.at(static_cast<std::size_t>(number)) =
        static_cast<std::uint8_t>(figures <= 0    ? 0
                                  : figures > 255 ? 255
                                                  : figures);
  }
  double Value(int number) const { return values_.at(static_cast<std::size_t>(number)); }
  // The significant figures of the memory's value, 0 when it is exact.
  int Figures(int number) const { return figures_.at(static_cast<std::size_t>(number)); }
  // Whether a value was stored in slot number since the slots were last forgotten.
  bool Holds(int number) const {
    return number >= 1 && number <= kMaxMemories && held_[static_cast<std::size_t>(number)];
  }
  // No slot holds a value any more: no expression reads one of before.
  void ForgetAll() {
    values_.fill(0);
    held_.fill(false);
    figures_.fill(0);
  }

 private:
  std::array<double, kSlots> values_{};
  std::array<bool, kSlots> held_{};
  std::array<std::uint8_t, kSlots> figures_{};
};

}  // namespace torvane
