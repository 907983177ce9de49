#include "simplex/RootSettling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace torvane {
namespace {

// Offsets around x* start at |x*| times 2 to the power -50 and double up to |x*|.
constexpr int kNearOffsetBits = 50;
// The powers of two from the smallest positive double to the largest.
constexpr int kLowestExponent = -1074;
constexpr int kHighestExponent = 1023;
// Without any sign change, x* counts as a double root only if its residual is this small a part
// of the residual at the start.
constexpr double kDoubleRootShare = 1E-12;
// At most this many brackets are bisected (at most 64 evaluations each), so that a residual
// that jumps at every point of the scan still costs only a few thousand evaluations.
constexpr int kBracketBudget = 64;

struct Point {
  double x = 0;
  double f = 0;
};

bool SignsDiffer(double a, double b) {
  return (a < 0) != (b < 0);
}

// The magnitude's bit pattern numbers the doubles of one sign in their order.
std::uint64_t OrderOf(double x) {
  return std::bit_cast<std::uint64_t>(std::fabs(x));
}

// The double halfway between a and b in the order of doubles (not of values), so that any
// bracket is down to adjacent doubles within 64 halvings; ends of opposite signs meet at 0.
double Between(double a, double b) {
  if ((a < 0 && b > 0) || (a > 0 && b < 0)) return 0;
  const std::uint64_t low = std::min(OrderOf(a), OrderOf(b));
  const std::uint64_t high = std::max(OrderOf(a), OrderOf(b));
  const double middle = std::bit_cast<double>(low + (high - low) / 2);
  return a < 0 || b < 0 ? -middle : middle;
}

class Settler {
 public:
  explicit Settler(const Residual& residual) : residual_(residual) {}

  std::optional<SettledRoot> Settle(const SearchEnd& search) {
    std::optional<Point> end;
    if (search.point) {
      if (const std::optional<double> f = Value(*search.point)) end = Point{*search.point, *f};
    }
    if (end && end->f == 0) return SettledRoot{end->x, 0};
    if (end && !search.ranAway) {
      if (std::optional<SettledRoot> root = ScanNear(*end)) return root;
    }
    if (std::optional<SettledRoot> root = ScanMagnitudes()) return root;
    if (end && IsDoubleRoot(*end, search.startResidual)) return SettledRoot{end->x, end->f};
    return std::nullopt;
  }

 private:
  // Each point is evaluated once: the scans and the bisections meet the same points again.
  std::optional<double> Value(double x) {
    if (!std::isfinite(x)) return std::nullopt;  // beyond the doubles: no point
    const auto [known, isNew] = known_.try_emplace(x);
    if (isNew) {
      std::optional<double> f = residual_(x);
      if (f && !std::isfinite(*f)) f.reset();  // a residual that is no number is a failure
      known->second = f;
    }
    return known->second;
  }

  // The next point of a scan on one side, compared with the side's previous point.
  std::optional<SettledRoot> Step(std::optional<Point>& previous, double x) {
    const std::optional<double> f = Value(x);
    // A point that fails is no point: the next one is compared with the one before it.
    if (!f) return std::nullopt;
    if (*f == 0) return SettledRoot{x, 0};
    const Point here{x, *f};
    std::optional<SettledRoot> root;
    if (previous && SignsDiffer(previous->f, here.f)) root = Bisect(*previous, here);
    previous = here;
    return root;
  }

  std::optional<SettledRoot> ScanNear(const Point& end) {
    const double size = std::fabs(end.x);
    const int last = size == 0 ? -kLowestExponent : kNearOffsetBits;
    std::optional<Point> above = end;
    std::optional<Point> below = end;
    for (int k = 0; k <= last; ++k) {
      const double d =
          size == 0 ? std::ldexp(1.0, kLowestExponent + k) : std::ldexp(size, k - kNearOffsetBits);
      if (std::optional<SettledRoot> root = Step(above, end.x + d)) return root;
      if (std::optional<SettledRoot> root = Step(below, end.x - d)) return root;
    }
    return std::nullopt;
  }

  std::optional<SettledRoot> ScanMagnitudes() {
    for (const double sign : {1.0, -1.0}) {
      std::optional<Point> previous;
      for (int k = kLowestExponent; k <= kHighestExponent; ++k) {
        if (std::optional<SettledRoot> root = Step(previous, sign * std::ldexp(1.0, k))) {
          return root;
        }
      }
    }
    return std::nullopt;
  }

  // Narrows a sign change to two adjacent doubles; nothing when it was a pole.
  std::optional<SettledRoot> Bisect(Point a, Point b) {
    if (bracketsLeft_ == 0) return std::nullopt;
    --bracketsLeft_;
    const double bound = std::min(std::fabs(a.f), std::fabs(b.f));
    for (double middle = Between(a.x, b.x); middle != a.x && middle != b.x;
         middle = Between(a.x, b.x)) {
      const std::optional<double> f = Value(middle);
      // A point inside that fails leaves no stretch to narrow: the bracket is given up.
      if (!f) return std::nullopt;
      if (*f == 0) return SettledRoot{middle, 0};
      (SignsDiffer(a.f, *f) ? b : a) = Point{middle, *f};
    }
    const Point& closer = std::fabs(a.f) <= std::fabs(b.f) ? a : b;
    if (std::fabs(closer.f) > bound) return std::nullopt;  // |f| grew towards the sign change
    return SettledRoot{closer.x, closer.f};
  }

  // A root that touches 0 without crossing it, such as (x-1)^2 = 0, and not a residual that only
  // fades away far out; a neighbour that fails is taken as no sign of a minimum.
  bool IsDoubleRoot(const Point& end, std::optional<double> startResidual) {
    if (!startResidual || std::fabs(end.f) > kDoubleRootShare * std::fabs(*startResidual)) {
      return false;
    }
    const std::optional<double> outer = Value(2 * end.x);
    const std::optional<double> inner = Value(end.x / 2);
    return outer && inner && std::fabs(*outer) > std::fabs(end.f) &&
           std::fabs(*inner) > std::fabs(end.f);
  }

  const Residual& residual_;
  std::unordered_map<double, std::optional<double>> known_;
  int bracketsLeft_ = kBracketBudget;
};

}  // namespace

std::optional<SettledRoot> SettleRoot(const Residual& residual, const SearchEnd& end) {
  return Settler(residual).Settle(end);
}

}  // namespace torvane
