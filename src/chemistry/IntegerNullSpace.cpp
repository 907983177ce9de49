#include "chemistry/IntegerNullSpace.h"

#include <utility>

namespace torvane {
namespace {

// row = row * keep - pivotRow * take, then divided by its common factor: fraction-free
// elimination that keeps the numbers as small as the rows allow.
void Eliminate(IntegerVector& row, const IntegerVector& pivotRow, Int128 keep, Int128 take) {
  for (std::size_t j = 0; j < row.size(); ++j) {
    row[j] = CheckedSubtract(CheckedMultiply(row[j], keep), CheckedMultiply(pivotRow[j], take));
  }
  DivideByCommonFactor(row);
}

// The row from `from` on with a non-zero entry in column, the smallest such entry first (small
// pivots keep the other rows' numbers small); -1 when there is none.
int PivotRow(const IntegerMatrix& matrix, std::size_t from, std::size_t column) {
  int best = -1;
  for (std::size_t i = from; i < matrix.size(); ++i) {
    const Int128 entry = Magnitude(matrix[i][column]);
    if (entry != 0 &&
        (best < 0 || entry < Magnitude(matrix[static_cast<std::size_t>(best)][column]))) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

void DivideByCommonFactor(IntegerVector& vector) {
  Int128 divisor = 0;
  for (const Int128 entry : vector)
    divisor = Gcd(divisor, entry);
  if (divisor <= 1) return;
  for (Int128& entry : vector)
    entry /= divisor;
}

std::vector<IntegerVector> IntegerNullSpace(IntegerMatrix matrix, std::size_t columns) {
  // Gauss-Jordan elimination to the reduced echelon form: every pivot column is zero outside
  // its pivot row.
  std::vector<std::size_t> pivotColumns;
  std::vector<bool> isPivot(columns, false);
  std::size_t rank = 0;
  for (std::size_t column = 0; column < columns && rank < matrix.size(); ++column) {
    const int found = PivotRow(matrix, rank, column);
    if (found < 0) continue;
    std::swap(matrix[rank], matrix[static_cast<std::size_t>(found)]);
    DivideByCommonFactor(matrix[rank]);
    const Int128 pivot = matrix[rank][column];
    for (std::size_t i = 0; i < matrix.size(); ++i) {
      const Int128 entry = matrix[i][column];
      if (i == rank || entry == 0) continue;
      const Int128 common = Gcd(pivot, entry);
      Eliminate(matrix[i], matrix[rank], pivot / common, entry / common);
    }
    pivotColumns.push_back(column);
    isPivot[column] = true;
    ++rank;
  }

  std::vector<IntegerVector> basis;
  for (std::size_t free = 0; free < columns; ++free) {
    if (isPivot[free]) continue;
    // x[free] = L and x[pivot k] = -a[k][free] * L / a[k][pivot k], with L the least common
    // multiple of the pivots, so that every entry is whole.
    Int128 common = 1;
    for (std::size_t k = 0; k < rank; ++k) {
      if (matrix[k][free] != 0) common = CheckedLcm(common, Magnitude(matrix[k][pivotColumns[k]]));
    }
    IntegerVector vector(columns, 0);
    vector[free] = common;
    for (std::size_t k = 0; k < rank; ++k) {
      const Int128 pivot = matrix[k][pivotColumns[k]];
      vector[pivotColumns[k]] = CheckedNegate(CheckedMultiply(matrix[k][free], common / pivot));
    }
    DivideByCommonFactor(vector);
    basis.push_back(std::move(vector));
  }
  return basis;
}

}  // namespace torvane
