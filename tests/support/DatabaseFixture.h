/*
 * Builds the texts of a main and a contributed database and hands both to SessionFixture, whose
 * constructor writes them to files, loads the configuration and fills the lists. A test based on
 * DatabaseFixture therefore starts with a loaded session.
 */
#pragma once
// A small database with constants in prefix-less and prefixed subcategories, functions of X,
// radicals, examples and contributed values.

#include <string>

#include "support/SessionFixture.h"

namespace torvane::testing_support {

inline std::string SmallDatabase() {
  // SELF names itself and LOOPA and LOOPB name each other, so replacing names in angle brackets
  // until none is left would never end on them, while TWICE is done after one replacement.
  return std::string(kSmallAtomicWeights) +
         "[Constants]\n"
         "Physical=\n"
         "Metals=M\n"
         "F(X)=\n"
         "[Constants-Physical]\n"
         "NA=6.02214076E23|Avogadro constant\n"
         "R=8.314|gas constant\n"
         "PI=3.14159265358979|PI\n"
         "SUM=2+3|a text value\n"
         "HALF=MW((H2O|brings a parenthesis\n"
         "SELF=2*<SELF>\n"
         "LOOPA=<LOOPB>\n"
         "LOOPB=<LOOPA>\n"
         "TWICE=2*<PI>\n"
         "[Constants-Metals]\n"
         "1=111\n"
         "FE=55.845|iron\n"
         "[Constants-F(X)]\n"
         "SQ(X)=X^2|square\n"
         "CTOK(X)=X+273.15\n"
         "[Constants-Radicals]\n"
         "Me=CH3|methyl\n"
         "Et=C2H5\n"
         "EtOH=C2H5OH\n"
         "Ac=CH3CO\n"
         "Hx=\n"
         "[Examples]\n"
         "Basics=\n"
         "[Examples-Basics]\n"
         "Water=H2O|molar mass of water\n"
         "Sums=1+1; 2+2\n";
}

inline std::string SmallContributions() {
  // The key 1 stands under Metals with 77 here and with 111 in the main text, under the prefixes
  // MX and M.
  return "[Contributed]\n"
         "Metals=MX|owner@example.org\n"
         "Misc=|owner@example.org\n"
         "[Contributed-Metals]\n"
         "1=77\n"
         "[Contributed-Misc]\n"
         "MASS=42\n"
         "[Contributed-Radicals]\n"
         "Cx=CO\n"
         "Na=K\n";
}

class DatabaseFixture : public SessionFixture {
 public:
  DatabaseFixture() : SessionFixture(SmallDatabase(), SmallContributions()) {}
};

}  // namespace torvane::testing_support
