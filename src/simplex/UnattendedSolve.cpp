#include "simplex/UnattendedSolve.h"

#include <cmath>
#include <string>

#include "engine/NumberText.h"
#include "simplex/SimplexSearch.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr int kUnattendedBatches = 3;

// The number after key in the options text, or nothing when the key is absent.
std::optional<double> OptionAfter(const std::string& options, std::string_view key) {
  const std::size_t at = options.find(key);
  if (at == std::string::npos) return std::nullopt;
  return NumberAtStart(std::string_view(options).substr(at + key.size()));
}

}  // namespace

SearchOptions SearchOptionsOf(std::string_view optionsText) {
  std::string options;
  for (char c : optionsText) {
    if (c != ' ') options += UpperAscii(c);
  }
  return {OptionAfter(options, "X0="), OptionAfter(options, "DX=")};
}

SearchStart SearchStartOf(std::string_view optionsText) {
  const SearchOptions options = SearchOptionsOf(optionsText);
  SearchStart start;
  if (options.x0) start.x0 = NumberAtStart(GeneralNumberText(*options.x0));
  if (options.step && *options.step != 0)
    start.step = NumberAtStart(GeneralNumberText(*options.step));
  return start;
}

EquationOutcome SolveUnattended(const EquationContext& context, const SearchStart& start) {
  EvaluationIO& io = context.io;
  SimplexSearch search(io, context.trace, context.evaluator);
  // A failure at a trial point is held back until settling shows whether it stands.
  std::optional<CalculationFailure> held;
  search.RequestFreshStart();
  for (int batch = 0; batch < kUnattendedBatches; ++batch) {
    if (search.StartsAfresh()) search.SetStart(start.x0, start.step);
    const SimplexSearch::BatchOutcome outcome = search.RunBatch();
    if (outcome.failure) {
      held = outcome.failure;
      // The result so far is the better point, not the trial value that failed.
      io.XValue = search.BetterResult();
      io.EvaluationError = search.BetterError();
      break;
    }
    if (io.EvaluationError == 0) break;
  }
  const std::optional<SettledRoot> root = search.Settle(held.has_value());
  if (root) {
    io.XValue = root->x;
    io.EvaluationError = std::fabs(root->residual);
    return {};
  }
  io.XValue = kNoValue;
  return {true, held ? *held : CalculationFailure(Fault::NoSolutionFound)};
}

}  // namespace torvane
