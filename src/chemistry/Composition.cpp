#include "chemistry/Composition.h"

#include <utility>

#include "chemistry/FormulaParser.h"
#include "text/ScopeExit.h"
#include "text/TextBasics.h"

namespace torvane {

Composition CompositionOf(FormulaParser& parser, std::string_view formula) {
  // The parser's atom-counting mode is put back when the composition is done.
  const ScopeExit restore(
      [&parser, saved = parser.CountAtomsMode] { parser.CountAtomsMode = saved; });
  Composition composition;
  parser.CountAtomsMode = false;
  const MassResult whole = parser.MolarMass(formula);
  if (!whole.isFormula) {
    composition.isFormula = false;
    return composition;
  }
  composition.molarMass = whole.mass;
  // Two characters per element; the shares below read the formula again and replace the list.
  const std::string symbols = parser.FormulaElements();
  parser.CountAtomsMode = true;
  composition.atoms = parser.MolarMass(formula).mass;
  for (std::size_t at = 0; at + 1 < symbols.size(); at += 2) {
    const std::string_view symbol = std::string_view(symbols).substr(at, 2);
    ElementShare share;
    share.symbol = TrimTrailingBlanks(symbol);
    parser.CountAtomsMode = false;
    share.mass = parser.ElementPart(symbol, formula);
    share.massPercent = parser.ElementPercent(symbol, formula);
    parser.CountAtomsMode = true;
    share.atoms = parser.ElementPart(symbol, formula);
    share.atomPercent = parser.ElementPercent(symbol, formula);
    composition.elements.push_back(std::move(share));
  }
  return composition;
}

}  // namespace torvane
