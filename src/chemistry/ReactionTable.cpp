/*
 * Turns a balance and its amounts into rows of text, and those rows into lines for the clipboard.
 * TableOf walks the species of the balance and uses the same index for the amounts and the amount
 * cells, so all three lists must follow the same order. The header and the rows are built from the
 * same flag, which keeps their cell counts equal.
 */
#include "chemistry/ReactionTable.h"

#include <cstdio>

#include "chemistry/ReactionBalancer.h"
#include "chemistry/ReactionProblem.h"
#include "chemistry/Stoichiometry.h"

namespace torvane {

std::string TableNumber(double value) {
  char text[40];
  // %G drops trailing zeros and changes to an exponent when the number is large or small: 0.25
  // stays "0.25", 1234567 becomes "1.23457E+06".
  std::snprintf(text, sizeof text, "%.6G", value);
  return text;
}

std::string TableMolarMass(double grams) {
  char text[40];
  // Fixed notation keeps the zeros, so 18 is written "18.000" and the column lines up.
  std::snprintf(text, sizeof text, "%.3f", grams);
  return text;
}

std::vector<std::string> ReactionTableHeader(bool withAmounts) {
  std::vector<std::string> header = {"Species", "Side", "Coefficient", "Molar mass (g/mol)"};
  if (withAmounts) {
    // These titles must stay in the order of ReactionColumn, as must the cells pushed in TableOf.
    header.insert(header.end(), {"Amount", "Moles (mol)", "Mass (g)", "Left over (g)"});
  }
  return header;
}

ReactionTable TableOf(const ReactionBalance& balance, const Stoichiometry& amounts,
                      const std::vector<std::string>& amountCells, bool withAmounts) {
  ReactionTable table;
  table.header = ReactionTableHeader(withAmounts);
  for (std::size_t j = 0; j < balance.species.size(); ++j) {
    const BalancedSpecies& species = balance.species[j];
    std::vector<std::string> row = {species.formula, species.product ? "product" : "reactant",
                                    std::to_string(species.coefficient),
                                    TableMolarMass(species.composition.molarMass)};
    if (withAmounts) {
      // Either list may be shorter than the balance, so a missing entry gives an empty cell
      // instead of a read past the end.
      const SpeciesAmount* amount = j < amounts.species.size() ? &amounts.species[j] : nullptr;
      const bool known = amount != nullptr && amount->known;
      row.push_back(j < amountCells.size() ? amountCells[j] : "");
      row.push_back(known ? TableNumber(amount->moles) : "");
      row.push_back(known ? TableNumber(amount->grams) : "");
      // A limiting reactant has a left-over of 0 and shows "0"; a species without a left-over
      // stays blank.
      row.push_back(known && amount->leftOverGrams ? TableNumber(*amount->leftOverGrams) : "");
    }
    table.rows.push_back(std::move(row));
  }
  // The entries of limiting are indexes into balance.species, so the amounts must have been worked
  // out for this same balance.
  if (withAmounts && !amounts.limiting.empty()) {
    std::vector<std::string> names;
    for (const std::size_t j : amounts.limiting)
      names.push_back(balance.species[j].formula);
    table.limiting = reaction_text::Limiting(names);
  }
  return table;
}

std::string TabSeparatedText(const ReactionBalance& balance, const ReactionTable& table) {
  std::string text = balance.Text() + "\n";
  const auto addLine = [&text](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += '\t';
      text += cells[i];
    }
    text += '\n';
  };
  addLine(table.header);
  for (const auto& row : table.rows)
    addLine(row);
  if (!table.limiting.empty()) text += table.limiting + "\n";
  return text;
}

}  // namespace torvane
