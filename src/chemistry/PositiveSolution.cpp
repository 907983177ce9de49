#include "chemistry/PositiveSolution.h"

#include <vector>

namespace torvane {
namespace {

// An exact fraction in lowest terms, its denominator positive; every step checked.
class Fraction {
 public:
  Fraction(Int128 numerator = 0, Int128 denominator = 1) : numerator_(numerator) {
    if (denominator < 0) {
      numerator_ = CheckedNegate(numerator_);
      denominator = CheckedNegate(denominator);
    }
    const Int128 common = Gcd(numerator_, denominator);
    denominator_ = denominator;
    if (common > 1) {
      numerator_ /= common;
      denominator_ /= common;
    }
  }

  Int128 Numerator() const { return numerator_; }
  Int128 Denominator() const { return denominator_; }
  int Sign() const { return numerator_ > 0 ? 1 : numerator_ < 0 ? -1 : 0; }

  friend Fraction operator+(const Fraction& a, const Fraction& b) {
    return a - Fraction(CheckedNegate(b.numerator_), b.denominator_);
  }
  friend Fraction operator-(const Fraction& a, const Fraction& b) {
    const Int128 common = Gcd(a.denominator_, b.denominator_);
    const Int128 aFactor = b.denominator_ / common;
    const Int128 bFactor = a.denominator_ / common;
    return Fraction(CheckedSubtract(CheckedMultiply(a.numerator_, aFactor),
                                    CheckedMultiply(b.numerator_, bFactor)),
                    CheckedMultiply(a.denominator_, aFactor));
  }
  friend Fraction operator*(const Fraction& a, const Fraction& b) {
    // Cross-cancelled first, so that the products stay small.
    const Int128 g1 = Gcd(a.numerator_, b.denominator_);
    const Int128 g2 = Gcd(b.numerator_, a.denominator_);
    const Int128 d1 = g1 == 0 ? 1 : g1;
    const Int128 d2 = g2 == 0 ? 1 : g2;
    return Fraction(CheckedMultiply(a.numerator_ / d1, b.numerator_ / d2),
                    CheckedMultiply(a.denominator_ / d2, b.denominator_ / d1));
  }
  friend Fraction operator/(const Fraction& a, const Fraction& b) {
    return a * Fraction(b.denominator_, b.numerator_);
  }
  friend bool operator<(const Fraction& a, const Fraction& b) { return (a - b).Sign() < 0; }

 private:
  Int128 numerator_;
  Int128 denominator_;
};

// The simplex tableau of the first phase: the rows of A z + a = b (b made non-negative), one
// artificial variable a per row, and the reduced costs of minimising the sum of the a.
class PhaseOne {
 public:
  PhaseOne(const IntegerMatrix& matrix, std::size_t columns)
      : rows_(matrix.size()), columns_(columns), width_(columns + matrix.size()) {
    for (std::size_t i = 0; i < rows_; ++i) {
      Int128 rightSide = 0;
      for (std::size_t j = 0; j < columns_; ++j)
        rightSide = CheckedSubtract(rightSide, matrix[i][j]);
      const Int128 sign = rightSide < 0 ? -1 : 1;
      std::vector<Fraction> row(width_ + 1);
      for (std::size_t j = 0; j < columns_; ++j)
        row[j] = Fraction(sign * matrix[i][j]);
      row[columns_ + i] = Fraction(1);
      row[width_] = Fraction(sign * rightSide);
      tableau_.push_back(std::move(row));
      basis_.push_back(columns_ + i);
    }
    costs_.assign(width_ + 1, Fraction(0));
    for (std::size_t j = 0; j <= width_; ++j) {
      if (j >= columns_ && j < width_) continue;  // the artificial variables start in the basis
      for (const auto& row : tableau_)
        costs_[j] = costs_[j] - row[j];
    }
  }

  // Runs to the optimum with Bland's rule, which cannot cycle. True when the sum of the
  // artificial variables ends at 0: the original problem has a solution.
  bool Solve() {
    for (;;) {
      std::size_t entering = width_;
      for (std::size_t j = 0; j < width_ && entering == width_; ++j) {
        if (costs_[j].Sign() < 0) entering = j;
      }
      if (entering == width_) return costs_[width_].Sign() == 0;
      const std::size_t leaving = LeavingRow(entering);
      if (leaving == rows_) return false;  // unbounded: cannot happen in the first phase
      Pivot(leaving, entering);
    }
  }

  // y_j = 1 + z_j; a z outside the basis is 0.
  Fraction Y(std::size_t j) const {
    for (std::size_t i = 0; i < rows_; ++i) {
      if (basis_[i] == j) return Fraction(1) + tableau_[i][width_];
    }
    return Fraction(1);
  }

 private:
  std::size_t LeavingRow(std::size_t entering) const {
    std::size_t leaving = rows_;
    Fraction best;
    for (std::size_t i = 0; i < rows_; ++i) {
      if (tableau_[i][entering].Sign() <= 0) continue;
      const Fraction ratio = tableau_[i][width_] / tableau_[i][entering];
      if (leaving == rows_ || ratio < best || (!(best < ratio) && basis_[i] < basis_[leaving])) {
        leaving = i;
        best = ratio;
      }
    }
    return leaving;
  }

  void Pivot(std::size_t r, std::size_t e) {
    const Fraction pivot = tableau_[r][e];
    for (Fraction& cell : tableau_[r])
      cell = cell / pivot;
    const auto eliminate = [&](std::vector<Fraction>& row) {
      const Fraction factor = row[e];
      if (factor.Sign() == 0) return;
      for (std::size_t j = 0; j <= width_; ++j)
        row[j] = row[j] - factor * tableau_[r][j];
    };
    for (std::size_t i = 0; i < rows_; ++i) {
      if (i != r) eliminate(tableau_[i]);
    }
    eliminate(costs_);
    basis_[r] = e;
  }

  std::size_t rows_, columns_, width_;
  std::vector<std::vector<Fraction>> tableau_;
  std::vector<Fraction> costs_;  // reduced costs; the last entry is minus the objective
  std::vector<std::size_t> basis_;
};

}  // namespace

std::optional<IntegerVector> PositiveSolution(const IntegerMatrix& matrix, std::size_t columns) {
  PhaseOne simplex(matrix, columns);
  if (!simplex.Solve()) return std::nullopt;
  std::vector<Fraction> y;
  Int128 common = 1;
  for (std::size_t j = 0; j < columns; ++j) {
    y.push_back(simplex.Y(j));
    common = CheckedLcm(common, y.back().Denominator());
  }
  IntegerVector solution;
  for (const Fraction& entry : y)
    solution.push_back(CheckedMultiply(entry.Numerator(), common / entry.Denominator()));
  DivideByCommonFactor(solution);
  return solution;
}

}  // namespace torvane
