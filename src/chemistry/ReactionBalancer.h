#pragma once
// Balancing a reaction with the smallest whole coefficients: "Fe + O2 = Fe2O3" becomes
// "4 Fe + 3 O2 = 2 Fe2O3".
//
// Every species is read by the formula reader exactly as MW() reads it (radicals, hydrates,
// decimal counts), so its atoms and its molar mass are those of the entry line. The element
// counts make a matrix (rows: elements, columns: species, products negative) whose null space is
// found exactly in whole numbers; no floating point enters the balance.
//
// - A decimal count (Fe0.95O) is taken as the decimal it was written as, so 20 Fe0.95O hold 19
//   Fe: the coefficients count formula units, and the balance stays whole.
// - With one independent balance the coefficients are its smallest whole multiple.
// - With more than one (H2 + O2 = H2O + H2O2), the coefficients written are kept when they
//   balance, else the smallest positive combination of small multiples of the independent ones
//   is given, and a note says so.
// - Coefficients written before species are checked, and a note says whether they balanced.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chemistry/Composition.h"

namespace torvane {

class FormulaParser;

struct BalancedSpecies {
  std::string formula;  // as MW() is given it
  bool product = false;
  std::int64_t coefficient = 0;
  Composition composition;  // molarMass is MW(formula)
};

struct ReactionBalance {
  // Empty when the reaction is balanced; else why not.
  std::string problem;
  std::vector<BalancedSpecies> species;  // the reactants, then the products; none for a problem
  std::string arrow = "=";
  std::size_t independentBalances = 0;  // 1 for most reactions
  std::vector<std::string> notes;       // said beside the balance, not failures

  bool Balanced() const { return problem.empty(); }
  // "4 Fe + 3 O2 = 2 Fe2O3" (a coefficient of 1 is not written); "" when not balanced.
  std::string Text() const;
};

// The balance of the typed reaction. Never throws for what the student typed: an unknown
// symbol, a text that is no formula or a reaction that cannot be balanced is the problem.
ReactionBalance BalanceReaction(FormulaParser& parser, std::string_view text);

}  // namespace torvane
