/*
 * Reads amounts and carries them through a balance to every species. The given amounts are turned
 * into moles and divided by their coefficients; the smallest quotient picks the basis, and all
 * other moles and grams follow from it. Each value travels with the text of its own calculation.
 * Inner functions throw ReactionProblem, which WorkOutAmounts turns into the problem of its
 * result, while ReadAmount lets it reach the caller.
 */
#include "chemistry/Stoichiometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chemistry/ReactionBalancer.h"
#include "chemistry/ReactionProblem.h"
#include "engine/NumberText.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

namespace say = reaction_text;

// The unit is the one the number is kept in after conversion, so mg and kg both end as Grams.
struct UnitName {
  std::string_view name;
  AmountUnit unit;
  int thousands;  // the power of 1000 to grams or moles
};

// Longest first, so that "mg" is not read as "m" and "g".
constexpr std::array<UnitName, 5> kUnits = {{
    {"mmol", AmountUnit::Moles, -1},
    {"mol", AmountUnit::Moles, 0},
    {"mg", AmountUnit::Grams, -1},
    {"kg", AmountUnit::Grams, 1},
    {"g", AmountUnit::Grams, 0},
}};

// A value together with the entry-line expression that computes it, step by step as it was
// computed, so that the expression gives the same double.
struct Traced {
  double value = 0;
  std::string expression;

  // Times and Over add the same step to the value and to the text. No parentheses are needed
  // because * and / are worked from left to right: 10/MW(Fe)*2/4 is ((10/MW(Fe))*2)/4. A step that
  // adds or subtracts would need them.
  Traced Times(std::int64_t factor) const {
    return {value * static_cast<double>(factor), expression + "*" + std::to_string(factor)};
  }
  Traced Over(std::int64_t divisor) const {
    return {value / static_cast<double>(divisor), expression + "/" + std::to_string(divisor)};
  }
};

std::string Mw(const std::string& formula) {
  return "MW(" + formula + ")";
}

// The moles of a given amount of species.
Traced GivenMoles(const Amount& amount, const BalancedSpecies& species) {
  const Traced given{amount.value, GeneralNumberText(amount.value)};
  if (amount.unit == AmountUnit::Moles) return given;
  // DecidingSpecies has already refused grams of a species with molar mass 0, so this does not
  // divide by zero. It must therefore run first.
  return {given.value / species.composition.molarMass,
          given.expression + "/" + Mw(species.formula)};
}

double GivenGrams(const Amount& amount, const BalancedSpecies& species) {
  return amount.unit == AmountUnit::Grams ? amount.value
                                          : amount.value * species.composition.molarMass;
}

// The species whose amounts decide: the reactants given, else the one product given.
std::vector<std::size_t> DecidingSpecies(const ReactionBalance& balance,
                                         const std::vector<std::optional<Amount>>& given) {
  std::vector<std::size_t> reactants, products;
  for (std::size_t j = 0; j < given.size(); ++j) {
    if (!given[j]) continue;
    (balance.species[j].product ? products : reactants).push_back(j);
    // Only grams need the molar mass as a divisor; an amount in moles is accepted even when it is
    // 0.
    if (given[j]->unit == AmountUnit::Grams && balance.species[j].composition.molarMass == 0) {
      throw ReactionProblem(say::NoMolarMass(balance.species[j].formula));
    }
  }
  if (!reactants.empty() && !products.empty()) {
    throw ReactionProblem(say::ProductWithReactants(balance.species[products.front()].formula));
  }
  if (products.size() > 1) throw ReactionProblem(say::SeveralProducts());
  // By now at most one list has entries. Both are empty when nothing was given, and WorkOut then
  // leaves basis at -1 and all species unknown.
  return reactants.empty() ? products : reactants;
}

void WorkOut(const ReactionBalance& balance, const std::vector<std::optional<Amount>>& given,
             Stoichiometry& result) {
  const std::vector<std::size_t> deciding = DecidingSpecies(balance, given);
  if (deciding.empty()) return;
  // Each deciding species allows moles / coefficient "reactions" of the balance; the fewest win.
  std::vector<double> extents;
  for (const std::size_t j : deciding) {
    const BalancedSpecies& species = balance.species[j];
    // For 4 Fe + 3 O2 = 2 Fe2O3, 8 mol Fe allows 8/4 = 2 and 3 mol O2 allows 3/3 = 1, so O2
    // limits.
    extents.push_back(GivenMoles(*given[j], species).value /
                      static_cast<double>(species.coefficient));
  }
  // Among equal extents min_element returns the first, so the basis is then the earliest of them
  // in the reaction.
  const auto fewest = std::min_element(extents.begin(), extents.end());
  const std::size_t b = deciding[static_cast<std::size_t>(fewest - extents.begin())];
  result.basis = static_cast<int>(b);
  // A single given amount limits nothing. The list then stays empty, and so does every left-over
  // below.
  if (deciding.size() > 1) {
    for (std::size_t k = 0; k < deciding.size(); ++k) {
      // Amounts in the exact ratio can differ in their last bits after the divisions, so they
      // count as equal within one part in 10^9. A plain == could drop one of them.
      if (extents[k] <= *fewest * (1 + 1e-9)) result.limiting.push_back(deciding[k]);
    }
  }

  const BalancedSpecies& basis = balance.species[b];
  const Traced basisMoles = GivenMoles(*given[b], basis);
  for (std::size_t j = 0; j < balance.species.size(); ++j) {
    const BalancedSpecies& species = balance.species[j];
    SpeciesAmount& amount = result.species[j];
    // Equal coefficients skip the factor, which keeps the expression short and spares two
    // roundings; this covers the basis itself. Otherwise 3 mol O2 gives 3*2/3 = 2 mol Fe2O3.
    const Traced moles = species.coefficient == basis.coefficient
                             ? basisMoles
                             : basisMoles.Times(species.coefficient).Over(basis.coefficient);
    Traced grams;
    // Grams that were typed are taken over directly, since dividing by the molar mass and
    // multiplying again could change the last digit.
    if (j == b && given[b]->unit == AmountUnit::Grams) {
      grams = {given[b]->value, GeneralNumberText(given[b]->value)};
    } else {
      grams = {moles.value * species.composition.molarMass,
               moles.expression + "*" + Mw(species.formula)};
    }
    amount.known = true;
    amount.moles = moles.value;
    amount.grams = grams.value;
    amount.molesExpression = moles.expression;
    amount.gramsExpression = grams.expression;
    if (!result.limiting.empty() && given[j] && !species.product) {
      const bool limits =
          std::find(result.limiting.begin(), result.limiting.end(), j) != result.limiting.end();
      // A limiting reactant gets exactly 0 instead of a tiny rounding remainder. In the example
      // above, 3 mol O2 uses 4 of the 8 mol Fe, so the mass of 4 mol Fe is left over.
      amount.leftOverGrams = limits ? 0.0 : GivenGrams(*given[j], species) - amount.grams;
    }
  }
}

}  // namespace

std::optional<Amount> ReadAmount(std::string_view text) {
  const std::string_view trimmed = TrimBlanksAndTabs(text);
  if (trimmed.empty()) return std::nullopt;
  Amount amount;
  std::string_view number = trimmed;
  int thousands = 0;
  for (const UnitName& unit : kUnits) {
    // The text must be longer than the unit, so "mol" alone is not cut down to an empty number.
    // Upper and lower case are treated alike.
    if (trimmed.size() > unit.name.size() &&
        EqualsIgnoringCase(trimmed.substr(trimmed.size() - unit.name.size()), unit.name)) {
      number = trimmed.substr(0, trimmed.size() - unit.name.size());
      amount.unit = unit.unit;
      thousands = unit.thousands;
      break;
    }
  }
  const std::optional<double> value = ParseNumber(TrimBlanksAndTabs(number));
  // Infinity and NaN are refused along with unreadable text, as they would spread into every
  // result. An amount of 0 is accepted.
  if (!value || !std::isfinite(*value)) throw ReactionProblem(say::UnreadableAmount(trimmed));
  if (*value < 0) throw ReactionProblem(say::NegativeAmount(trimmed));
  // Divided rather than multiplied by 0.001, which no double holds exactly: 250 mg is 0.25 g.
  amount.value = thousands < 0 ? *value / 1000 : thousands > 0 ? *value * 1000 : *value;
  return amount;
}

std::string AmountText(const Amount& amount) {
  return GeneralNumberText(amount.value) + (amount.unit == AmountUnit::Grams ? " g" : " mol");
}

Stoichiometry WorkOutAmounts(const ReactionBalance& balance,
                             const std::vector<std::optional<Amount>>& given) {
  Stoichiometry result;
  // Sized before the early return, so callers can index by species even when nothing is known.
  result.species.resize(balance.species.size());
  if (!balance.Balanced() || given.size() != balance.species.size()) return result;
  try {
    WorkOut(balance, given, result);
  } catch (const ReactionProblem& problem) {
    // Starting afresh drops whatever was filled in before the throw, so a problem does not come
    // with partial amounts. The list has to be sized again because the new result is empty.
    result = Stoichiometry{};
    result.species.resize(balance.species.size());
    result.problem = problem.what();
  }
  return result;
}

}  // namespace torvane
