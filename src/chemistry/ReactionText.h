#pragma once
// Reading a reaction as a student types it: "Fe + O2 = Fe2O3", "2 H2 + O2 -> 2 H2O",
// "CuSO4.5H2O => CuSO4 + 5H2O", "CH4 + 2O2 → CO2 + 2H2O".
//
// - The two sides are separated by one of =, ->, =>, <=>, <->, → (U+2192), ⟶ (U+27F6), ⇒, ⇌, ⇄.
// - In a reaction every "+" separates species; the parts of one species (hydrate water, an
//   adduct) are joined by "." or "(.)" as in MW(CuSO4.5H2O), never by "+".
// - A whole number before a species is its written coefficient ("2H2O", "2 H2O"). It scales the
//   whole species (2CuSO4.5H2O is two of CuSO4.5H2O), and the balancer checks it. Coefficients
//   with a decimal point are refused (0.5 O2): a balance is in whole numbers.
// - Each species is a formula as MW() reads it: pasted middle dots and subscripts are read as
//   the entry line reads them, brackets [] {} as parentheses, blanks dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

struct WrittenSpecies {
  std::string formula;           // as MW() is given it
  std::int64_t coefficient = 0;  // the number written before it, 0 when none
  bool product = false;
};

struct WrittenReaction {
  std::vector<WrittenSpecies> species;  // the reactants, then the products, as written
  std::string arrow;                    // as written: "=", "->", "→" ...
};

// Throws ReactionProblem when the text is no reaction.
WrittenReaction ReadReaction(std::string_view text);

// Whether text holds exactly one of the arrows above, as a reaction does (and so does an
// equation in X, whose species then are no formulas).
bool HasOneArrow(std::string_view text);

// A species typed on its own (to name it elsewhere, as in an amount) as ReadReaction writes its
// formula: "H₂O" and "H2 O" are "H2O", "[Cu(NH3)4]SO4" is "(Cu(NH3)4)SO4".
std::string SpeciesFormula(std::string_view typed);

}  // namespace torvane
