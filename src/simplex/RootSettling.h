#pragma once
// Settles where a root search stopped: keeps its end point if the residual is 0 there, else looks
// for a sign change of the residual near that point and then over all magnitudes, narrows the
// first one that holds a root down to two adjacent doubles, and says so plainly when there is no
// root at all. It knows nothing of how the residual is computed.

#include <functional>
#include <optional>

namespace torvane {

// The signed residual (lhs) - (rhs) at x, or nothing when it cannot be evaluated there.
using Residual = std::function<std::optional<double>(double x)>;

// What the search leaves behind.
struct SearchEnd {
  std::optional<double> point;          // x*: where it stopped; none when it evaluated no point
  std::optional<double> startResidual;  // f(x0), when the start value was evaluated
  bool ranAway = false;                 // it ran off towards no value, so x* is nowhere near
};

struct SettledRoot {
  double x = 0;
  double residual = 0;  // f(x), signed
};

// The root found from the search's end, or nothing when the equation has none the search and
// the scan can find.
std::optional<SettledRoot> SettleRoot(const Residual& residual, const SearchEnd& end);

}  // namespace torvane
