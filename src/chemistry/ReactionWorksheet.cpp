/*
 * Keeps the typed reaction, its balance, the typed amounts and everything derived from them in
 * step. SetReaction and SetAmount change the typed texts and end in WorkOut, which rebuilds the
 * read amounts, the results and the problem text. The const methods only read that state, so they
 * rely on typed_, given_ and the species of the balance having the same length and order.
 */
#include "chemistry/ReactionWorksheet.h"

#include <algorithm>
#include <map>

#include "chemistry/ReactionProblem.h"

namespace torvane {

void ReactionWorksheet::SetReaction(std::string_view text) {
  // Collected before balance_ is replaced, because the old formulas are the keys. If a formula
  // stands twice, emplace keeps the first text, and each row with that formula then gets it.
  std::map<std::string, std::string, std::less<>> kept;
  for (std::size_t j = 0; j < balance_.species.size() && j < typed_.size(); ++j) {
    if (!typed_[j].empty()) kept.emplace(balance_.species[j].formula, typed_[j]);
  }
  reactionText_ = std::string(text);
  balance_ = BalanceReaction(parser_, text);
  typed_.assign(balance_.species.size(), "");
  for (std::size_t j = 0; j < balance_.species.size(); ++j) {
    if (const auto found = kept.find(balance_.species[j].formula); found != kept.end()) {
      typed_[j] = found->second;
    }
  }
  WorkOut();
}

void ReactionWorksheet::SetAmount(std::size_t row, std::string_view text) {
  if (row >= typed_.size()) return;
  typed_[row] = std::string(text);
  WorkOut();
}

bool ReactionWorksheet::AnyAmount() const {
  return std::any_of(given_.begin(), given_.end(), [](const auto& amount) { return amount; });
}

void ReactionWorksheet::WorkOut() {
  amountProblem_.clear();
  given_.assign(typed_.size(), std::nullopt);
  for (std::size_t j = 0; j < typed_.size(); ++j) {
    try {
      // A throw leaves this entry empty, and the loop goes on so that the other cells can still
      // show their amounts as read. Only the first problem is kept.
      given_[j] = ReadAmount(typed_[j]);
    } catch (const ReactionProblem& problem) {
      if (amountProblem_.empty()) amountProblem_ = problem.what();
    }
  }
  // One unreadable amount withholds all of them. Otherwise that reactant would count as not given,
  // and another could wrongly be named as limiting.
  amounts_ = WorkOutAmounts(balance_, amountProblem_.empty()
                                          ? given_
                                          : std::vector<std::optional<Amount>>(given_.size()));
  if (amountProblem_.empty()) amountProblem_ = amounts_.problem;
}

std::vector<std::string> ReactionWorksheet::AmountCells() const {
  std::vector<std::string> cells(typed_.size());
  // A text that could not be read is shown back as typed, so the student can correct it.
  for (std::size_t j = 0; j < typed_.size(); ++j)
    cells[j] = given_[j] ? AmountText(*given_[j]) : typed_[j];
  return cells;
}

ReactionTable ReactionWorksheet::Table() const {
  return TableOf(balance_, amounts_, AmountCells(), true);
}

std::string ReactionWorksheet::CopyText() const {
  if (!balance_.Balanced()) return "";
  // The amount columns are copied only when at least one amount was read.
  return TabSeparatedText(balance_, TableOf(balance_, amounts_, AmountCells(), AnyAmount()));
}

std::vector<ReactionMemory> ReactionWorksheet::MemoriesOf(std::size_t row) const {
  if (row >= amounts_.species.size() || !amounts_.species[row].known) return {};
  const SpeciesAmount& amount = amounts_.species[row];
  const std::string& formula = balance_.species[row].formula;
  return {{amount.moles, amount.molesExpression + " | mol " + formula},
          {amount.grams, amount.gramsExpression + " | g " + formula}};
}

}  // namespace torvane
