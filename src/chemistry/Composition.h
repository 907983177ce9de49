#pragma once
// The composition of a chemical formula, element by element: how many atoms of it the formula
// holds, what they add to the molar mass, and their share by mass and by number of atoms.
// Students check a molar mass with it; the desktop window shows it as a table.
//
// The formula is read exactly as the calculator reads the argument of MW: radicals expand as the
// Expand Radical option says, "+", "." and "(.)" separate components such as hydrate water, a
// leading number multiplies its component, and counts may be decimal (Fe0.95O). Every number
// comes from the same formula reader, so the table agrees with the entry line digit for digit:
//
//   Composition::molarMass     MW(formula)
//   ElementShare::massPercent  WT%(El,formula)
//   ElementShare::atomPercent  MOL%(El,formula)
//   ElementShare::mass, atoms  the parts of which those two are 100 x part / whole
//   Composition::atoms         the whole of MOL%: all atoms of the formula

#include <string>
#include <string_view>
#include <vector>

namespace torvane {

class FormulaParser;

struct ElementShare {
  std::string symbol;  // as in the element table, without a blank: "O", "Na"
  double atoms = 0;    // may be a fraction: 0.95 Fe in Fe0.95O
  double mass = 0;     // its part of the molar mass, g/mol
  double massPercent = 0;
  double atomPercent = 0;
};

struct Composition {
  // False when the text is no formula (a character no formula holds, a lone E or M): elements is
  // then empty and the totals are 0, as the calculator would take the text for an expression.
  // The empty text is a formula without elements.
  bool isFormula = true;
  std::vector<ElementShare> elements;  // each element once, in order of first appearance
  double molarMass = 0;
  double atoms = 0;  // all atoms of the formula
};

// The composition of formula. It raises what MolarMass raises (an unknown symbol, a lower-case
// symbol, an element without a mass, nesting too deep) as a CalculationFailure, and, like WT%
// and MOL%, the zero whole of a formula whose mass adds up to 0 (0H2O). The parser's
// atom-counting mode is as before afterwards.
Composition CompositionOf(FormulaParser& parser, std::string_view formula);

}  // namespace torvane
