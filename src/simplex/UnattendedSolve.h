#pragma once
// An equation solved with no one watching (a batch run, or Quick Simplex on): up to three
// batches of the simplex search from the start the options give, then its end settled to a
// true root of the equation, or no solution.
//
//   const SearchStart start = SearchStartOf("x0=-1, dx=0.1");
//   EquationOutcome outcome = SolveUnattended(context, start);
//   // context.io.XValue: the root, or NoValue with outcome.report saying why there is none

#include <optional>
#include <string_view>

#include "calculation/EquationSolver.h"

namespace torvane {

// The numbers an equation's options give after "x0=" and "dx=" (letter case and blanks do not
// matter), each when it is there.
struct SearchOptions {
  std::optional<double> x0;
  std::optional<double> step;
};
SearchOptions SearchOptionsOf(std::string_view optionsText);

// Where the search starts: x0 and the initial step (0 = not given), each read back from its
// 15-digit text as the Simplex Calculation window's boxes would hold it.
struct SearchStart {
  double x0 = 0;
  double step = 0;
};
SearchStart SearchStartOf(std::string_view optionsText);

EquationOutcome SolveUnattended(const EquationContext& context, const SearchStart& start);

}  // namespace torvane
