#pragma once
// The amounts of a balanced reaction: from the amount of one species (grams or moles) the
// moles and grams of every other; from amounts of two or more reactants, the one that limits,
// the amounts it gives and what is left of the others.
//
// Each result also carries the entry-line expression that computes it from the given amount
// and the molar masses ("10/MW(Fe)*2/4" for the moles of Fe2O3 from 10 g of Fe), in the order
// of the steps the value was computed in, so a memory made of it can be calculated again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

struct ReactionBalance;

enum class AmountUnit { Grams, Moles };

struct Amount {
  double value = 0;  // in grams or moles (mg, kg and mmol are converted)
  AmountUnit unit = AmountUnit::Grams;
};

// "10", "10 g", "10g", "250 mg", "1.5 kg", "0.25 mol", "5 mmol", "1.5E-3 mol"; a number alone is
// grams. Nothing when the text is blank. Throws ReactionProblem for any other text and for
// negative amounts.
std::optional<Amount> ReadAmount(std::string_view text);

// The amount as the table shows it: "10 g", "0.25 mol".
std::string AmountText(const Amount& amount);

struct SpeciesAmount {
  bool known = false;
  double moles = 0;
  double grams = 0;
  // For reactants given when another one limits: what is not used, in grams.
  std::optional<double> leftOverGrams;
  std::string molesExpression, gramsExpression;
};

struct Stoichiometry {
  std::string problem;  // empty unless the amounts given do not fit together
  // The species whose amount the others follow (the limiting reactant when several reactants
  // are given); -1 when no amount is given.
  int basis = -1;
  // The reactants that limit, when two or more are given (several when given in the exact
  // ratio); empty otherwise.
  std::vector<std::size_t> limiting;
  std::vector<SpeciesAmount> species;  // one per species of the balance
};

// The amounts of every species from the amounts given (one entry per species of the balance,
// nothing where none is given). Amounts of reactants win: a product's amount may be given only
// when no reactant's is, and then of one product only.
Stoichiometry WorkOutAmounts(const ReactionBalance& balance,
                             const std::vector<std::optional<Amount>>& given);

}  // namespace torvane
