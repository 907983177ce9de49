#include "simplex/RootSettling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace torvane {
namespace {

// The residuals below stand for equations as solve mode evaluates them: a logarithm of a
// number not above 0 takes 1E-25 instead, a division by 0 divides by 1E-25.
double SolveLog10(double x) {
  return std::log10(x <= 0 ? 1E-25 : x);
}
double SolveLn(double x) {
  return std::log(x <= 0 ? 1E-25 : x);
}
double SolveDivide(double a, double b) {
  return a / (b == 0 ? 1E-25 : b);
}

// x! as the evaluator takes it: no value for a fraction, a negative whole number unchanged.
std::optional<double> Factorial(double x) {
  if (x != std::floor(x)) return std::nullopt;
  if (x < 0) return x;
  double product = 1;
  for (double k = 2; k <= x; ++k) {
    product *= k;
    if (!std::isfinite(product)) return std::nullopt;
  }
  return product;
}

// Counts the evaluations it passes on.
struct CountedResidual {
  std::optional<double> operator()(double x) {
    ++*count;
    return f(x);
  }
  Residual f;
  int* count;
};

// A root to full precision: 0 there, or the residual changes sign towards a neighbouring double
// that is no closer to 0.
bool IsSettled(const Residual& f, double x) {
  const double here = *f(x);
  if (here == 0) return true;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (double neighbour : {std::nextafter(x, kInfinity), std::nextafter(x, -kInfinity)}) {
    const std::optional<double> there = f(neighbour);
    if (there && (*there < 0) != (here < 0) && std::fabs(here) <= std::fabs(*there)) return true;
  }
  return false;
}

struct RootCase {
  const char* equation;
  Residual f;
  SearchEnd end;
  double root;
};

// The ends are where the search stopped for each equation; f(x0) is the residual at x0 = 0.
TEST(RootSettling, FindsTheRootTheSearchMissed) {
  const RootCase cases[] = {
      {"X*(3*X)^3=2.79E-39",
       [](double x) -> std::optional<double> { return x * std::pow(3 * x, 3) - 2.79E-39; },
       {3.31614E-23, -2.79E-39},
       1.00823E-10},
      {"X^2=1E-30",
       [](double x) -> std::optional<double> { return x * x - 1E-30; },
       {9.28577E-16, -1E-30},
       1E-15},
      {"0-LOG(X)=12",
       [](double x) -> std::optional<double> { return -SolveLog10(x) - 12; },
       {2.45792E-7, 13},
       1E-12},
      {"LN(X)=-50",
       [](double x) -> std::optional<double> { return SolveLn(x) + 50; },
       {-8.99116E+16, SolveLn(0) + 50},
       1.92875E-22},
      {"LOG(X)=-20",
       [](double x) -> std::optional<double> { return SolveLog10(x) + 20; },
       {-5.94289E+16, -5},
       1E-20},
      {"(2*X)^2*X=6E-51",
       [](double x) -> std::optional<double> { return std::pow(2 * x, 2) * x - 6E-51; },
       {7.13147E-35, -6E-51},
       std::cbrt(1.5E-51)},
      {"X^2/(0.1-X)=1.8E-5",
       [](double x) -> std::optional<double> { return SolveDivide(x * x, 0.1 - x) - 1.8E-5; },
       {1.33267E-3, -1.8E-5},
       1.332671E-3},
      // The search overflows EXP at its second point and only x0 is left.
      {"EXP(X)=305182",
       [](double x) -> std::optional<double> {
         const double e = std::exp(x);
         if (!std::isfinite(e)) return std::nullopt;
         return e - 305182;
       },
       {0, -305181},
       std::log(305182.0)},
      {"1/X=100",
       [](double x) -> std::optional<double> { return SolveDivide(1, x) - 100; },
       {0.0100000001, 1E25},
       0.01},
  };
  for (const auto& c : cases) {
    const std::optional<SettledRoot> root = SettleRoot(c.f, c.end);
    ASSERT_TRUE(root.has_value()) << c.equation;
    EXPECT_NEAR(root->x, c.root, 1E-5 * c.root) << c.equation;
    EXPECT_TRUE(IsSettled(c.f, root->x)) << c.equation << " at " << root->x;
    EXPECT_EQ(root->residual, *c.f(root->x)) << c.equation;
  }
}

TEST(RootSettling, ExactZerosAreRootsWhateverTheirNeighbours) {
  const struct {
    const char* name;
    Residual f;
    SearchEnd end;
    double root;
  } cases[] = {
      // The end itself; nothing else is looked at.
      {"at the end",
       [](double x) -> std::optional<double> { return x == 0.75 ? 0 : 1; },
       {0.75, 1},
       0.75},
      // A power of two in the scan, with no sign change anywhere.
      {"in the scan",
       [](double x) -> std::optional<double> { return x == 4 ? 0 : 1; },
       {0.3, 1},
       4},
      // x! = 6: the points between whole numbers fail; the bracket [2, 4] is cut at 3.
      {"a bisection's middle",
       [](double x) -> std::optional<double> {
         const std::optional<double> f = Factorial(x);
         if (!f) return std::nullopt;
         return *f - 6;
       },
       {0, -5},
       3},
  };
  for (const auto& c : cases) {
    int count = 0;
    const std::optional<SettledRoot> root = SettleRoot(CountedResidual{c.f, &count}, c.end);
    ASSERT_TRUE(root.has_value()) << c.name;
    EXPECT_EQ(root->x, c.root) << c.name;
    EXPECT_EQ(root->residual, 0) << c.name;
    if (c.end.point == c.root) {
      EXPECT_EQ(count, 1) << c.name;
    }
  }
}

TEST(RootSettling, NoRootAtAll) {
  const struct {
    const char* equation;
    Residual f;
    SearchEnd end;
  } cases[] = {
      {"X^2=-1", [](double x) -> std::optional<double> { return x * x + 1; }, {-1.05367E-8, 1}},
      {"0*X=1", [](double) -> std::optional<double> { return -1; }, {1.18858E+16, -1}},
      // A pole: the sign changes at 1, but |f| grows towards it. Far out the residual fades
      // away, which is no double root either.
      {"1/(X-1)=0",
       [](double x) -> std::optional<double> { return SolveDivide(1, x - 1); },
       {-1.18858E+16, -1}},
      // The only sign change lies across points that fail.
      {"X!=0.5",
       [](double x) -> std::optional<double> {
         const std::optional<double> f = Factorial(x);
         if (!f) return std::nullopt;
         return *f - 0.5;
       },
       {0, 0.5}},
      {"*X=2, no point at all",
       [](double) -> std::optional<double> { return std::nullopt; },
       {std::nullopt, std::nullopt}},
      // A residual that is no number counts as a failure, not as a sign.
      {"not a number", [](double) -> std::optional<double> { return std::nan(""); }, {1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(SettleRoot(c.f, c.end).has_value()) << c.equation;
  }
}

TEST(RootSettling, ADoubleRootStaysOnlyWhereTheResidualIsAMinimum) {
  const Residual square = [](double x) -> std::optional<double> { return (x - 1.1) * (x - 1.1); };
  const struct {
    const char* name;
    SearchEnd end;
    bool stays;
  } cases[] = {
      {"near the root", {1.1 + 1E-9, 1.21}, true},
      {"x0 not evaluated", {1.1 + 1E-9, std::nullopt}, false},
      {"not small enough against f(x0)", {1.1 + 1E-5, 1.21}, false},
      {"after a run-away search", {1.1 + 1E-9, 1.21, true}, true},
  };
  for (const auto& c : cases) {
    const std::optional<SettledRoot> root = SettleRoot(square, c.end);
    ASSERT_EQ(root.has_value(), c.stays) << c.name;
    if (root) {
      EXPECT_EQ(root->x, *c.end.point) << c.name;
      EXPECT_EQ(root->residual, *square(*c.end.point)) << c.name;
    }
  }
}

// (x-3)(x-3.5) keeps one sign at every power of two: only the look around x* finds its roots,
// first on the side above. A search that ran away skips that look.
TEST(RootSettling, TheLookAroundTheEndFindsRootsTheScanCannot) {
  const Residual twoRoots = [](double x) -> std::optional<double> { return (x - 3) * (x - 3.5); };
  const std::optional<SettledRoot> root = SettleRoot(twoRoots, {3.4, 10.5});
  ASSERT_TRUE(root.has_value());
  EXPECT_DOUBLE_EQ(root->x, 3.5);
  EXPECT_FALSE(SettleRoot(twoRoots, {3.4, 10.5, true}).has_value());
  // A search end that cannot be evaluated is no end to look around.
  const Residual failsAtTheEnd = [&](double x) -> std::optional<double> {
    if (x == 3.4) return std::nullopt;
    return twoRoots(x);
  };
  EXPECT_FALSE(SettleRoot(failsAtTheEnd, {3.4, 10.5}).has_value());
}

// The full scan of both signs is the dearest case; it must stay at a few thousand evaluations,
// also when the residual has a pole between every two powers of two.
TEST(RootSettling, TheWorstCaseCostsAFewThousandEvaluations) {
  // Between two powers of two the residual has a pole, where its sign flips: +1 at a power of
  // two, -1 at the next, and no root anywhere.
  const Residual poles = [](double x) -> std::optional<double> {
    // Among the smallest doubles too few lie between two powers of two for a pole: flat there.
    if (std::fabs(x) < 0x1p-1000) return -1;
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(x), &exponent);  // in [0.5, 1)
    const double sign = exponent % 2 == 0 ? 1 : -1;
    if (mantissa == 0.75) return sign * 1E300;
    return sign * 0.25 / (0.75 - mantissa);
  };
  const struct {
    const char* name;
    Residual f;
    SearchEnd end;
    int most;
  } cases[] = {
      {"no root, x* = 0",
       [](double x) -> std::optional<double> { return x * x + 1; },
       {0, 1},
       4200},
      {"no root, x* far out",
       [](double x) -> std::optional<double> { return x * x + 1; },
       {-1.05367E-8, 1},
       4400},
      {"a pole in every bracket", poles, {2.5, 2}, 4400 + 64 * 64},
  };
  for (const auto& c : cases) {
    int count = 0;
    EXPECT_FALSE(SettleRoot(CountedResidual{c.f, &count}, c.end).has_value()) << c.name;
    EXPECT_LE(count, c.most) << c.name;
    EXPECT_GT(count, 4000) << c.name << ": every power of two of both signs is looked at";
  }
}

}  // namespace
}  // namespace torvane
