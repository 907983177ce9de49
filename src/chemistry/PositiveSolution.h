#pragma once
// Whether a whole-number matrix has a solution of A y = 0 with every entry positive, and one
// such solution: a balance in which every species takes part. A reaction with several
// independent balances has one exactly when this finds one, which a search over multiples of
// the independent balances cannot promise.

#include <cstddef>
#include <optional>

#include "chemistry/IntegerNullSpace.h"

namespace torvane {

// A solution with every entry positive and no common factor, found by the first phase of the
// simplex method in exact fractions (y = 1 + z, A z = -A 1, z >= 0); nothing when there is
// none. Throws ExactOverflow when a fraction outgrows 128 bits.
std::optional<IntegerVector> PositiveSolution(const IntegerMatrix& matrix, std::size_t columns);

}  // namespace torvane
