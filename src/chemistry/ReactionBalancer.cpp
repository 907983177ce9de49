#include "chemistry/ReactionBalancer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chemistry/CheckedInteger.h"
#include "chemistry/IntegerNullSpace.h"
#include "chemistry/PositiveSolution.h"
#include "chemistry/ReactionProblem.h"
#include "chemistry/ReactionText.h"
#include "engine/CalculationFailure.h"
#include "engine/MessageTexts.h"

namespace torvane {
namespace {

namespace say = reaction_text;

// A count as the decimal it was written as: numerator / 10^k with k at most 6. The reader's
// double of a short decimal lies far closer to it than the tolerance; a count of 7 or more
// places (or a third) is no such decimal.
struct DecimalCount {
  Int128 numerator = 0;
  Int128 denominator = 1;
};

std::optional<DecimalCount> AsDecimal(double atoms) {
  double scale = 1;
  for (int places = 0; places <= 6; ++places, scale *= 10) {
    const double scaled = atoms * scale;
    const double whole = std::nearbyint(scaled);
    if (std::fabs(whole) < 1e15 && std::fabs(scaled - whole) <= 1e-9 * std::max(1.0, whole)) {
      DecimalCount count{static_cast<Int128>(whole), static_cast<Int128>(scale)};
      const Int128 common = Gcd(count.numerator, count.denominator);
      count.numerator /= common;
      count.denominator /= common;
      return count;
    }
  }
  return std::nullopt;
}

std::string FailureText(const CalculationFailure& failure) {
  return failure.IsMessage() ? failure.Text() : std::string(text::kCantEvaluate) + failure.Text();
}

// The reaction as the exact problem A x = 0: one row per element, one column per species,
// products negative. A column is scaled by its species' `scale` (the least common denominator
// of its counts), so that its entries are whole: x = scale * y for a solution y of the matrix.
class BalanceProblem {
 public:
  explicit BalanceProblem(const std::vector<BalancedSpecies>& species) : species_(species) {
    for (std::size_t j = 0; j < species.size(); ++j)
      AddColumn(j);
  }

  const IntegerMatrix& Matrix() const { return matrix_; }
  std::size_t Columns() const { return species_.size(); }

  // The elements found on one side only, in order of first appearance.
  std::vector<std::string> OneSidedElements() const {
    std::vector<std::string> found;
    for (std::size_t e = 0; e < elements_.size(); ++e) {
      bool reactant = false, product = false;
      for (std::size_t j = 0; j < Columns(); ++j) {
        if (matrix_[e][j] != 0) (species_[j].product ? product : reactant) = true;
      }
      if (!reactant || !product) found.push_back(elements_[e]);
    }
    return found;
  }

  // The coefficients (formula units) of a solution y of the scaled matrix, without a common
  // factor.
  IntegerVector Coefficients(const IntegerVector& y) const {
    IntegerVector x(y.size());
    for (std::size_t j = 0; j < y.size(); ++j)
      x[j] = CheckedMultiply(y[j], scales_[j]);
    DivideByCommonFactor(x);
    return x;
  }

  // Whether coefficients x give both sides the same atoms.
  bool Balances(const IntegerVector& x) const {
    Int128 common = 1;
    for (const Int128 scale : scales_)
      common = CheckedLcm(common, scale);
    for (const IntegerVector& row : matrix_) {
      Int128 sum = 0;
      for (std::size_t j = 0; j < x.size(); ++j) {
        sum = CheckedAdd(sum, CheckedMultiply(CheckedMultiply(row[j], x[j]), common / scales_[j]));
      }
      if (sum != 0) return false;
    }
    return true;
  }

 private:
  void AddColumn(std::size_t j) {
    const BalancedSpecies& species = species_[j];
    std::vector<DecimalCount> counts;
    Int128 scale = 1;
    for (const ElementShare& share : species.composition.elements) {
      const std::optional<DecimalCount> count = AsDecimal(share.atoms);
      if (!count) throw ReactionProblem(say::UnreadableCount(species.formula));
      counts.push_back(*count);
      scale = CheckedLcm(scale, count->denominator);
    }
    scales_.push_back(scale);
    for (IntegerVector& row : matrix_)
      row.push_back(0);
    for (std::size_t k = 0; k < counts.size(); ++k) {
      Int128 entry = CheckedMultiply(counts[k].numerator, scale / counts[k].denominator);
      if (species.product) entry = CheckedNegate(entry);
      Int128& cell = RowOf(species.composition.elements[k].symbol)[j];
      cell = CheckedAdd(cell, entry);
    }
  }

  IntegerVector& RowOf(const std::string& element) {
    const auto found = std::find(elements_.begin(), elements_.end(), element);
    if (found != elements_.end())
      return matrix_[static_cast<std::size_t>(found - elements_.begin())];
    elements_.push_back(element);
    matrix_.emplace_back(scales_.size(), 0);
    return matrix_.back();
  }

  const std::vector<BalancedSpecies>& species_;
  std::vector<std::string> elements_;  // the rows' elements, in order of first appearance
  IntegerMatrix matrix_;
  IntegerVector scales_;
};

std::vector<std::string> NamesWhere(const std::vector<BalancedSpecies>& species,
                                    const IntegerVector& x, bool (*test)(Int128)) {
  std::vector<std::string> names;
  for (std::size_t j = 0; j < x.size(); ++j) {
    if (test(x[j])) names.push_back(species[j].formula);
  }
  return names;
}

// The one balance there is, turned so that most species stand where they were written; refused
// when a species would take no part or would have to change sides.
IntegerVector OnlyBalance(const BalanceProblem& problem, const IntegerVector& y,
                          const std::vector<BalancedSpecies>& species) {
  IntegerVector x = problem.Coefficients(y);
  const auto negatives = std::count_if(x.begin(), x.end(), [](Int128 v) { return v < 0; });
  const auto positives = std::count_if(x.begin(), x.end(), [](Int128 v) { return v > 0; });
  if (negatives > positives) {
    for (Int128& v : x)
      v = CheckedNegate(v);
  }
  if (const auto none = NamesWhere(species, x, [](Int128 v) { return v == 0; }); !none.empty()) {
    throw ReactionProblem(say::TakesNoPart(none));
  }
  if (const auto turned = NamesWhere(species, x, [](Int128 v) { return v < 0; }); !turned.empty()) {
    throw ReactionProblem(say::OtherSide(turned));
  }
  return x;
}

// The combination t1 b1 + ... + td bd of the independent balances.
IntegerVector Combination(const std::vector<IntegerVector>& basis, const std::vector<Int128>& t) {
  IntegerVector y(basis.front().size(), 0);
  for (std::size_t k = 0; k < basis.size(); ++k) {
    for (std::size_t j = 0; j < y.size(); ++j)
      y[j] = CheckedAdd(y[j], CheckedMultiply(t[k], basis[k][j]));
  }
  return y;
}

bool AllPositive(const IntegerVector& x) {
  return std::all_of(x.begin(), x.end(), [](Int128 v) { return v > 0; });
}

// Of the combinations with every t from 1 to a bound (some 4000 combinations in all), the one
// with every coefficient positive and the smallest sum; empty when there is none.
IntegerVector SmallestPositiveCombination(const BalanceProblem& problem,
                                          const std::vector<IntegerVector>& basis) {
  const std::size_t d = basis.size();
  Int128 bound = 1;
  while (std::pow(static_cast<double>(bound) + 1, static_cast<double>(d)) <= 4096)
    ++bound;
  std::vector<Int128> t(d, 1);
  IntegerVector best;
  Int128 bestSum = 0;
  for (;;) {
    const IntegerVector x = problem.Coefficients(Combination(basis, t));
    if (AllPositive(x)) {
      Int128 sum = 0;
      for (const Int128 v : x)
        sum = CheckedAdd(sum, v);
      if (best.empty() || sum < bestSum) {
        best = x;
        bestSum = sum;
      }
    }
    std::size_t k = 0;
    while (k < d && t[k] == bound)
      t[k++] = 1;
    if (k == d) break;
    ++t[k];
  }
  return best;
}

// A balance in which every species takes part: the smallest of small multiples where one is
// among them, else the one the exact simplex finds; empty when there is none at all.
IntegerVector PositiveCombination(const BalanceProblem& problem,
                                  const std::vector<IntegerVector>& basis) {
  IntegerVector x = SmallestPositiveCombination(problem, basis);
  if (!x.empty()) return x;
  const std::optional<IntegerVector> y = PositiveSolution(problem.Matrix(), problem.Columns());
  return y ? problem.Coefficients(*y) : IntegerVector();
}

// The coefficients written, 1 where none was.
IntegerVector WrittenCoefficients(const WrittenReaction& written) {
  IntegerVector x;
  for (const WrittenSpecies& species : written.species)
    x.push_back(species.coefficient == 0 ? 1 : species.coefficient);
  return x;
}

bool AnyWritten(const WrittenReaction& written) {
  return std::any_of(written.species.begin(), written.species.end(),
                     [](const WrittenSpecies& s) { return s.coefficient != 0; });
}

void ReadSpecies(FormulaParser& parser, const WrittenReaction& written, ReactionBalance& balance) {
  for (const WrittenSpecies& typed : written.species) {
    BalancedSpecies species;
    species.formula = typed.formula;
    species.product = typed.product;
    try {
      species.composition = CompositionOf(parser, typed.formula);
    } catch (const CalculationFailure& failure) {
      throw ReactionProblem(FailureText(failure));
    }
    if (!species.composition.isFormula) throw ReactionProblem(say::NotAFormula(typed.formula));
    if (species.composition.elements.empty()) {
      throw ReactionProblem(say::NoElements(typed.formula));
    }
    balance.species.push_back(std::move(species));
  }
}

void Balance(FormulaParser& parser, std::string_view text, ReactionBalance& balance) {
  const WrittenReaction written = ReadReaction(text);
  balance.arrow = written.arrow;
  ReadSpecies(parser, written, balance);
  const BalanceProblem problem(balance.species);
  if (const auto oneSided = problem.OneSidedElements(); !oneSided.empty()) {
    throw ReactionProblem(say::OneSideOnly(oneSided));
  }
  const std::vector<IntegerVector> basis = IntegerNullSpace(problem.Matrix(), problem.Columns());
  balance.independentBalances = basis.size();
  if (basis.empty()) throw ReactionProblem(say::CannotBalance());

  const bool anyWritten = AnyWritten(written);
  IntegerVector typed = WrittenCoefficients(written);
  const bool typedBalances = anyWritten && problem.Balances(typed);
  IntegerVector x;
  if (basis.size() == 1) {
    x = OnlyBalance(problem, basis.front(), balance.species);
    if (anyWritten) {
      balance.notes.push_back(!typedBalances ? say::WrittenDoNotBalance()
                              : typed == x   ? say::BalancedAsWritten()
                                             : say::WrittenBalanceNotSmallest());
    }
  } else if (typedBalances) {
    DivideByCommonFactor(typed);
    x = typed;
    balance.notes.push_back(say::SeveralBalances(basis.size(), true));
  } else {
    x = PositiveCombination(problem, basis);
    if (x.empty()) throw ReactionProblem(say::NoPositiveBalance(basis.size()));
    if (anyWritten) balance.notes.push_back(say::WrittenDoNotBalance());
    balance.notes.push_back(say::SeveralBalances(basis.size(), false));
  }
  for (std::size_t j = 0; j < x.size(); ++j)
    balance.species[j].coefficient = ToInt64(x[j]);
}

}  // namespace

std::string ReactionBalance::Text() const {
  if (!Balanced()) return "";
  std::string text;
  bool first = true;
  bool productsBegun = false;
  for (const BalancedSpecies& s : species) {
    if (s.product && !productsBegun) {
      text += " " + arrow + " ";
      productsBegun = true;
    } else if (!first) {
      text += " + ";
    }
    first = false;
    if (s.coefficient != 1) text += std::to_string(s.coefficient) + " ";
    text += s.formula;
  }
  return text;
}

ReactionBalance BalanceReaction(FormulaParser& parser, std::string_view text) {
  ReactionBalance balance;
  try {
    Balance(parser, text, balance);
  } catch (const ReactionProblem& problem) {
    balance.problem = problem.what();
  } catch (const ExactOverflow&) {
    balance.problem = say::TooLarge();
  }
  if (!balance.problem.empty()) {
    balance.species.clear();
    balance.notes.clear();
  }
  return balance;
}

}  // namespace torvane
