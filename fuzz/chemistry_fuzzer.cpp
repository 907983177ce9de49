// MolarMass and ElementPercent on any text over the shipped database's element table and
// radicals (and a few contributed ones): a finite mass and a percentage of 0 to 100, or a
// CalculationFailure.
//
// Input: the formula, then (read from the end) which operation, the counting mode, the radical
// option and, for a percentage, the element's symbol.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSession.h"
#include "engine/CalculationFailure.h"

namespace {

using namespace torvane;

// The two-character symbol as the percentage functions build it: a capital and a lower-case
// letter or a blank, or (rarely) any two bytes.
std::string Symbol(FuzzedDataProvider& input) {
  const char first = static_cast<char>('A' + input.ConsumeIntegralInRange(0, 25));
  const int second = input.ConsumeIntegralInRange(0, 27);
  if (second == 27) return input.ConsumeBytesAsString(2);
  return std::string(1, first) + (second == 26 ? ' ' : static_cast<char>('a' + second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::FuzzSession fuzzSession;
  FuzzedDataProvider input(data, size);
  const bool percent = input.ConsumeBool();
  fuzzing::RunSettings settings;
  settings.expandRadicals = input.ConsumeBool();
  fuzzSession.Reset(settings);
  FormulaParser& formulas = fuzzSession.session().calculator.Formulas();
  formulas.CountAtomsMode = input.ConsumeBool();
  const std::string symbol = percent ? Symbol(input) : "";
  const std::string formula = input.ConsumeRemainingBytesAsString();
  try {
    if (percent) {
      const double share = formulas.ElementPercent(symbol, formula);
      // The element's part is never more than the whole, by mass or by atoms.
      fuzzing::Require(share >= 0 && share <= 100 * (1 + 1E-12), "a percentage of 0 to 100");
    } else {
      const MassResult mass = formulas.MolarMass(formula);
      fuzzing::Require(std::isfinite(mass.mass), "a molar mass is a finite number");
    }
  } catch (const CalculationFailure&) {
  }
  formulas.CountAtomsMode = false;
  return 0;
}
