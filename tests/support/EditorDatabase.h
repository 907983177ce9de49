#pragma once
// The small database the editor's tests edit: two Constants subcategories (one with a prefix)
// and one of Examples.

#include <string>

#include "support/SessionFixture.h"

namespace torvane::testing_support {

inline std::string EditorTestDatabase() {
  return std::string(kSmallAtomicWeights) +
         "[Constants]\nPhysical=\nMetals=M\n"
         "[Constants-Physical]\nR=8.314|gas constant\nNA=6.022E23|Avogadro\nc=2.998E8\n"
         "[Constants-Metals]\nFe=55.85|iron\n"
         "[Examples]\nBasics=\n"
         "[Examples-Basics]\nwater=MW(H2O)|molar mass of water\n";
}

}  // namespace torvane::testing_support
