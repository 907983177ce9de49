#pragma once
// What the Reaction window does, without the window: the reaction typed, its balance, the
// amounts the student has filled in, the table they give, the text Copy puts into the clipboard
// and the memories a species' results become. The Qt window only shows it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chemistry/ReactionBalancer.h"
#include "chemistry/ReactionTable.h"
#include "chemistry/Stoichiometry.h"

namespace torvane {

class FormulaParser;

// A result to keep as a memory: its value and the text listed beside it, an entry-line
// expression that computes it again, then "|" and what it is ("10/MW(Fe)*2/4 | mol Fe2O3").
struct ReactionMemory {
  double value = 0;
  std::string formula;
};

class ReactionWorksheet {
 public:
  explicit ReactionWorksheet(FormulaParser& parser) : parser_(parser) {}

  // Balances text. The amounts already filled in stay with the species of the same formula.
  void SetReaction(std::string_view text);
  const std::string& ReactionText() const { return reactionText_; }
  const ReactionBalance& Balance() const { return balance_; }

  // Fills in (or, with a blank text, clears) the amount of species row.
  void SetAmount(std::size_t row, std::string_view text);
  bool AnyAmount() const;
  const Stoichiometry& Amounts() const { return amounts_; }
  // Why the amounts cannot be worked out (an unreadable amount, a product with reactants); "".
  const std::string& AmountProblem() const { return amountProblem_; }

  // The table with its amount columns.
  ReactionTable Table() const;
  // What Copy puts into the clipboard; "" while the reaction is not balanced.
  std::string CopyText() const;
  // The moles and grams of species row, in that order; none while its amount is not known.
  std::vector<ReactionMemory> MemoriesOf(std::size_t row) const;

 private:
  void WorkOut();
  // What the amount column shows: each amount as read ("10 g"), or the text that is none.
  std::vector<std::string> AmountCells() const;

  FormulaParser& parser_;
  std::string reactionText_;
  ReactionBalance balance_;
  std::vector<std::string> typed_;  // the amount texts, one per species
  std::vector<std::optional<Amount>> given_;
  Stoichiometry amounts_;
  std::string amountProblem_;
};

}  // namespace torvane
