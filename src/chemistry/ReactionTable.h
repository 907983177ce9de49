#pragma once
// The stoichiometry table of a balanced reaction as text, the same for every front end: one row
// per species (side, coefficient, molar mass and, with amounts, the amount given, moles, grams
// and what is left over), and all of it as tab-separated text for the clipboard.

#include <cstddef>
#include <string>
#include <vector>

namespace torvane {

struct ReactionBalance;
struct Stoichiometry;

enum ReactionColumn : std::size_t {
  kSpeciesColumn,
  kSideColumn,
  kCoefficientColumn,
  kMolarMassColumn,
  kAmountColumn,  // the first column of the amounts
  kMolesColumn,
  kGramsColumn,
  kLeftOverColumn,
  kReactionColumns
};

struct ReactionTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // one per species, in the reaction's order
  std::string limiting;                        // "Limiting reactant: O2", or ""
};

// The column titles; without amounts only those before kAmountColumn.
std::vector<std::string> ReactionTableHeader(bool withAmounts);

// The table; without amounts only the columns before kAmountColumn. amountCells holds what the
// amount column shows for each species (the amount given, or "").
ReactionTable TableOf(const ReactionBalance& balance, const Stoichiometry& amounts,
                      const std::vector<std::string>& amountCells, bool withAmounts);

// The balanced reaction, the header, the rows and the limiting reactant, if any: each line
// ended by a line feed, cells separated by tabs.
std::string TabSeparatedText(const ReactionBalance& balance, const ReactionTable& table);

// Numbers as the table shows them: six significant digits, and molar masses to 0.001 g/mol as
// the composition window shows them.
std::string TableNumber(double value);
std::string TableMolarMass(double grams);

}  // namespace torvane
