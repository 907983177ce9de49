#pragma once
// The null space of a matrix of whole numbers, found exactly: the vectors x with A x = 0, as a
// basis of whole-number vectors. Reaction balancing is exactly this problem (rows: elements,
// columns: species), and floating point would turn 1/3 into a near miss.

#include <cstddef>
#include <vector>

#include "chemistry/CheckedInteger.h"

namespace torvane {

using IntegerVector = std::vector<Int128>;
using IntegerMatrix = std::vector<IntegerVector>;  // rows of equal length

// A basis of the null space of matrix (whose rows all have `columns` entries): one vector for
// each column without a pivot, that column positive in it and 0 in the other basis vectors;
// each vector's entries have no common divisor above 1. Empty when only the zero vector solves
// it. Throws ExactOverflow when a number outgrows 128 bits.
std::vector<IntegerVector> IntegerNullSpace(IntegerMatrix matrix, std::size_t columns);

// Divides the vector by the greatest common divisor of its entries (no change for all zeros).
void DivideByCommonFactor(IntegerVector& vector);

}  // namespace torvane
