#include "chemistry/Composition.h"

#include <utility>

#include "chemistry/FormulaParser.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// Puts the parser's atom-counting mode back when the composition is done, also after a failure.
class CountModeRestore {
 public:
  explicit CountModeRestore(FormulaParser& parser)
      : parser_(parser), saved_(parser.CountAtomsMode) {}
  ~CountModeRestore() { parser_.CountAtomsMode = saved_; }
  CountModeRestore(const CountModeRestore&) = delete;
  CountModeRestore& operator=(const CountModeRestore&) = delete;

 private:
  FormulaParser& parser_;
  bool saved_;
};

}  // namespace

Composition CompositionOf(FormulaParser& parser, std::string_view formula) {
  const CountModeRestore restore(parser);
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
