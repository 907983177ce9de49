// Molar masses of everyday formulas over the shipped database, against atom counts worked out by
// hand and the weights read straight from data/TORVANE.INI.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chemistry/ElementTable.h"
#include "chemistry/FormulaParser.h"
#include "support/SessionFixture.h"
#include "support/ShippedDatabase.h"

namespace torvane {
namespace {

using testing_support::SessionFixture;
using testing_support::ShippedDatabaseText;

// The key and the weight of every line of section AtomicWeights, in file order, read the plain
// way so that the program's own INI reader is not its own witness.
std::vector<std::pair<std::string, double>> ShippedAtomicWeights() {
  std::vector<std::pair<std::string, double>> weights;
  // Binary mode keeps the bytes as they are on every platform, so a carriage return before the
  // newline may still be in the line and is stripped below.
  std::ifstream file(testing_support::kShippedDatabasePath, std::ios::binary);
  std::string line;
  bool inSection = false;
  while (std::getline(file, line)) {
    // Without this a header ending in a carriage return would fail the exact comparison with
    // "[AtomicWeights]" and the list would come back empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      // Any other header switches the flag off again, so keys of later sections are not taken for
      // elements.
      inSection = line == "[AtomicWeights]";
      continue;
    }
    const auto equals = line.find('=');
    if (inSection && equals != std::string::npos) {
      const std::string value = line.substr(equals + 1);
      // Only the text before the first '|' is the weight. With no '|' in the value, find gives
      // npos and substr keeps it whole. std::stod throws on text that does not start with a
      // number, which fails the calling test instead of yielding a zero weight. The key is stored
      // as written, without padding.
      weights.emplace_back(line.substr(0, equals), std::stod(value.substr(0, value.find('|'))));
    }
  }
  return weights;
}

// Checks the table from two sides: a few landmarks with atomic numbers written here, then every
// position against the independently read file. The landmarks are needed because the second check
// alone would accept any order as long as table and file agreed on it.
TEST(ElementTableShippedDatabase, AllElementsInPeriodicOrderWithAMass) {
  const auto weights = ShippedAtomicWeights();
  // Must be an ASSERT: the loop below indexes weights up to 117, which would run past the end of a
  // shorter list.
  ASSERT_EQ(weights.size(), 118u);
  SessionFixture fixture(ShippedDatabaseText());
  const ElementTable& table = fixture.session->elements;
  ASSERT_EQ(table.Count(), 118);
  // The atomic number is the position in the section, so the order must be the periodic one.
  const std::map<std::string, int> landmarks = {{"H ", 1},  {"C ", 6},   {"O ", 8},
                                                {"Fe", 26}, {"Ac", 89},  {"U ", 92},
                                                {"Es", 99}, {"Ts", 117}, {"Og", 118}};
  for (const auto& [symbol, number] : landmarks) {
    EXPECT_EQ(table.ElementNumber(symbol), number) << symbol;
  }
  // Atomic numbers start at 1 and the vector at 0, so element z is entry z - 1: iron, 26, is
  // weights[25].
  for (int z = 1; z <= 118; ++z) {
    const auto& [key, weight] = weights[static_cast<std::size_t>(z - 1)];
    std::string symbol = key;
    // The table is asked with two-character symbols, so a one-letter key is padded with a blank:
    // "H" becomes "H ", while "Fe" stays as it is.
    symbol.resize(2, ' ');
    EXPECT_EQ(table.ElementNumber(symbol), z) << key;
    // Exact equality, with no tolerance: the program's reader has to arrive at the same double as
    // std::stod does from the same digits.
    EXPECT_EQ(table.AtomicWeight(z), weight) << key;
    EXPECT_GT(weight, 0) << key << ": every shipped element has a mass";
  }
}

// One formula with its expected atoms, each element listed once with its total over all groups and
// hydrate water. CuSO4.5H2O has 4 + 5 = 9 O and 5 * 2 = 10 H.
struct ReferenceFormula {
  const char* formula;
  // Counts are doubles because some rows are non-stoichiometric, such as Fe0.95O. The symbols are
  // unpadded, matching the keys of the weights map they are looked up in.
  std::vector<std::pair<const char*, double>> atoms;  // counted by hand
};

// Radicals are the shipped ones (Et, Ac, Me, Ph); Pr is left undefined there on purpose.
const ReferenceFormula kReferenceFormulas[] = {
    // Salts, acids and bases.
    {"H2O", {{"H", 2}, {"O", 1}}},
    {"CO2", {{"C", 1}, {"O", 2}}},
    {"NaCl", {{"Na", 1}, {"Cl", 1}}},
    {"KCl", {{"K", 1}, {"Cl", 1}}},
    {"CaCO3", {{"Ca", 1}, {"C", 1}, {"O", 3}}},
    {"NaHCO3", {{"Na", 1}, {"H", 1}, {"C", 1}, {"O", 3}}},
    {"H2SO4", {{"H", 2}, {"S", 1}, {"O", 4}}},
    {"HNO3", {{"H", 1}, {"N", 1}, {"O", 3}}},
    {"H3PO4", {{"H", 3}, {"P", 1}, {"O", 4}}},
    {"NH3", {{"N", 1}, {"H", 3}}},
    {"NH4Cl", {{"N", 1}, {"H", 4}, {"Cl", 1}}},
    {"Mg(OH)2", {{"Mg", 1}, {"O", 2}, {"H", 2}}},
    {"Fe2O3", {{"Fe", 2}, {"O", 3}}},
    {"Fe3O4", {{"Fe", 3}, {"O", 4}}},
    {"KMnO4", {{"K", 1}, {"Mn", 1}, {"O", 4}}},
    {"Mn2O7", {{"Mn", 2}, {"O", 7}}},
    {"K2Cr2O7", {{"K", 2}, {"Cr", 2}, {"O", 7}}},
    {"AgNO3", {{"Ag", 1}, {"N", 1}, {"O", 3}}},
    {"BaSO4", {{"Ba", 1}, {"S", 1}, {"O", 4}}},
    {"Hg2Cl2", {{"Hg", 2}, {"Cl", 2}}},
    {"Na2S2O3", {{"Na", 2}, {"S", 2}, {"O", 3}}},
    {"Na3PO4", {{"Na", 3}, {"P", 1}, {"O", 4}}},
    {"Es2O3", {{"Es", 2}, {"O", 3}}},
    {"Pr2O3", {{"Pr", 2}, {"O", 3}}},
    // Groups, nested groups and complexes.
    {"(NH4)2SO4", {{"N", 2}, {"H", 8}, {"S", 1}, {"O", 4}}},
    {"Ca3(PO4)2", {{"Ca", 3}, {"P", 2}, {"O", 8}}},
    {"Al2(SO4)3", {{"Al", 2}, {"S", 3}, {"O", 12}}},
    {"Pb(NO3)2", {{"Pb", 1}, {"N", 2}, {"O", 6}}},
    {"Ca(H2PO4)2", {{"Ca", 1}, {"H", 4}, {"P", 2}, {"O", 8}}},
    {"Cr2(SO4)3", {{"Cr", 2}, {"S", 3}, {"O", 12}}},
    {"K4(Fe(CN)6)", {{"K", 4}, {"Fe", 1}, {"C", 6}, {"N", 6}}},
    {"K3(Fe(CN)6)", {{"K", 3}, {"Fe", 1}, {"C", 6}, {"N", 6}}},
    {"(Cu(NH3)4)SO4", {{"Cu", 1}, {"N", 4}, {"H", 12}, {"S", 1}, {"O", 4}}},
    {"Co(NH3)6Cl3", {{"Co", 1}, {"N", 6}, {"H", 18}, {"Cl", 3}}},
    {"Ca5(PO4)3(OH)", {{"Ca", 5}, {"P", 3}, {"O", 13}, {"H", 1}}},
    {"Mg3(Si4O10)(OH)2", {{"Mg", 3}, {"Si", 4}, {"O", 12}, {"H", 2}}},
    // Hydrates, with "." and with "(.)".
    {"CuSO4.5H2O", {{"Cu", 1}, {"S", 1}, {"O", 9}, {"H", 10}}},
    {"MgSO4(.)7H2O", {{"Mg", 1}, {"S", 1}, {"O", 11}, {"H", 14}}},
    {"FeSO4(.)7H2O", {{"Fe", 1}, {"S", 1}, {"O", 11}, {"H", 14}}},
    {"CaCl2.2H2O", {{"Ca", 1}, {"Cl", 2}, {"H", 4}, {"O", 2}}},
    {"Na2CO3.10H2O", {{"Na", 2}, {"C", 1}, {"O", 13}, {"H", 20}}},
    {"CoCl2.6H2O", {{"Co", 1}, {"Cl", 2}, {"H", 12}, {"O", 6}}},
    {"KAl(SO4)2.12H2O", {{"K", 1}, {"Al", 1}, {"S", 2}, {"O", 20}, {"H", 24}}},
    {"UO2(NO3)2.6H2O", {{"U", 1}, {"N", 2}, {"O", 14}, {"H", 12}}},
    {"C2H2O4.2H2O", {{"C", 2}, {"H", 6}, {"O", 6}}},
    // Sums and multiples.
    {"2H2O", {{"H", 4}, {"O", 2}}},
    {"2 H2O", {{"H", 4}, {"O", 2}}},
    {"NaCl+KCl", {{"Na", 1}, {"K", 1}, {"Cl", 2}}},
    {"CuSO4 + 5 H2O", {{"Cu", 1}, {"S", 1}, {"O", 9}, {"H", 10}}},
    {"(NH4)2SO4 + 2H2O", {{"N", 2}, {"H", 12}, {"S", 1}, {"O", 6}}},
    // Decimal counts of non-stoichiometric solids.
    {"Fe0.95O", {{"Fe", 0.95}, {"O", 1}}},
    {"Li0.5CoO2", {{"Li", 0.5}, {"Co", 1}, {"O", 2}}},
    {"Ni0.5Zn0.5Fe2O4", {{"Ni", 0.5}, {"Zn", 0.5}, {"Fe", 2}, {"O", 4}}},
    {"La0.7Sr0.3MnO3", {{"La", 0.7}, {"Sr", 0.3}, {"Mn", 1}, {"O", 3}}},
    // Blanks inside.
    {"Na Cl", {{"Na", 1}, {"Cl", 1}}},
    {"C6 H12 O6", {{"C", 6}, {"H", 12}, {"O", 6}}},
    {"K2 Cr2 O7", {{"K", 2}, {"Cr", 2}, {"O", 7}}},
    {"Ca3 (PO4)2", {{"Ca", 3}, {"P", 2}, {"O", 8}}},
    // Organics.
    {"CH4", {{"C", 1}, {"H", 4}}},
    {"C2H6", {{"C", 2}, {"H", 6}}},
    {"C2H5OH", {{"C", 2}, {"H", 6}, {"O", 1}}},
    {"CH3COOH", {{"C", 2}, {"H", 4}, {"O", 2}}},
    {"HCOOH", {{"H", 2}, {"C", 1}, {"O", 2}}},
    {"C6H12O6", {{"C", 6}, {"H", 12}, {"O", 6}}},
    {"C12H22O11", {{"C", 12}, {"H", 22}, {"O", 11}}},
    {"C6H6", {{"C", 6}, {"H", 6}}},
    {"C6H5OH", {{"C", 6}, {"H", 6}, {"O", 1}}},
    {"C6H5COOH", {{"C", 7}, {"H", 6}, {"O", 2}}},
    {"C6H4(OH)2", {{"C", 6}, {"H", 6}, {"O", 2}}},
    {"C3H5(OH)3", {{"C", 3}, {"H", 8}, {"O", 3}}},
    {"(CH3)3COH", {{"C", 4}, {"H", 10}, {"O", 1}}},
    {"CO(NH2)2", {{"C", 1}, {"O", 1}, {"N", 2}, {"H", 4}}},
    {"C8H10N4O2", {{"C", 8}, {"H", 10}, {"N", 4}, {"O", 2}}},
    {"C9H8O4", {{"C", 9}, {"H", 8}, {"O", 4}}},
    {"CH3(CH2)16COOH", {{"C", 18}, {"H", 36}, {"O", 2}}},
    {"CH3CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2COOCH3",
     {{"C", 20}, {"H", 40}, {"O", 2}}},
    // Shipped radicals.
    {"EtOH", {{"C", 2}, {"H", 6}, {"O", 1}}},
    {"Et2O", {{"C", 4}, {"H", 10}, {"O", 1}}},
    {"MeOH", {{"C", 1}, {"H", 4}, {"O", 1}}},
    {"AcOH", {{"C", 2}, {"H", 4}, {"O", 2}}},
    {"NaOAc", {{"Na", 1}, {"C", 2}, {"H", 3}, {"O", 2}}},
    {"PhCOOH", {{"C", 7}, {"H", 6}, {"O", 2}}},
};

// GoogleTest builds a new object of this class for each TEST_F, so a mode or statement kind
// changed in one test is gone with its session before the next one starts.
class MolarMassShippedDatabase : public testing::Test {
 protected:
  MolarMassShippedDatabase() : fixture(ShippedDatabaseText()) {
    // The pairs become a map for lookup by symbol. The file order is lost here, which is fine
    // because these tests need only the weights.
    for (const auto& [key, weight] : ShippedAtomicWeights())
      weights[key] = weight;
  }

  double Mass(const std::string& text) {
    return fixture.session->calculator.Formulas().MolarMass(text).mass;
  }

  SessionFixture fixture;
  // Keyed as in the file, without padding: "O" finds oxygen here, whereas the parser is asked for
  // "O ". Indexing with an absent key would quietly insert a weight of 0.
  std::map<std::string, double> weights;
};

TEST_F(MolarMassShippedDatabase, EverydayFormulasMatchTheirHandCounts) {
  // Guards against the table being cut down unnoticed; raise or keep the bound when rows are
  // added.
  ASSERT_GE(std::size(kReferenceFormulas), 60u);
  for (const auto& row : kReferenceFormulas) {
    // The expected mass is the sum of count times weight. Ca3(PO4)2 adds 3 Ca, 2 P and 8 O, about
    // 310.18; Fe0.95O adds 0.95 Fe and 1 O, about 69.05.
    double expected = 0;
    for (const auto& [symbol, count] : row.atoms) {
      // Checked before the indexing on the next line, since a mistyped symbol would otherwise
      // count as a weightless element and show up only as a puzzling difference in mass.
      ASSERT_TRUE(weights.count(symbol)) << symbol;
      expected += count * weights[symbol];
    }
    const MassResult mass = fixture.session->calculator.Formulas().MolarMass(row.formula);
    // The tolerance is relative, so heavy and light formulas are held to the same precision. It
    // leaves room for the parser adding the same terms in another order, which can change the last
    // bits of the sum.
    EXPECT_NEAR(mass.mass, expected, 1e-9 * expected) << row.formula;
    EXPECT_TRUE(mass.isFormula) << row.formula;
  }
}

TEST_F(MolarMassShippedDatabase, OxygenShareOfWater) {
  FormulaParser& parser = fixture.session->calculator.Formulas();
  // The statement kind is put in place before the parser is used directly, because no entry line
  // is run here to set it.
  fixture.session->state.statement.Kind = EntryKind::Form;
  const double byMass = parser.ElementPercent("O ", "H2O");
  EXPECT_NEAR(byMass, 100 * weights["O"] / (2 * weights["H"] + weights["O"]), 1e-9);
  // The first check takes its weights from the file; this one is a fixed figure, 16.00 / 18.02
  // being about 88.8 %, so weights wrong in both places would still be noticed.
  EXPECT_NEAR(byMass, 88.8, 0.05);
  // The same call now gives the share by number of atoms: 1 O among 3 atoms is 33.3 %. The mode
  // stays on in the parser, so the checks by mass have to come first.
  parser.CountAtomsMode = true;
  EXPECT_NEAR(parser.ElementPercent("O ", "H2O"), 100.0 / 3, 1e-12);
}

}  // namespace
}  // namespace torvane
