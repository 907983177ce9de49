#pragma once

#include <array>

namespace torvane {

inline constexpr int kMaxMemories = 1000;

// Memory values by number; slot 0 is never written and reads 0.
using MemoryRegisters = std::array<double, kMaxMemories + 1>;

}  // namespace torvane
