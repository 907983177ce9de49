#include "chemistry/ElementTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chemistry/FormulaParser.h"
#include "chemistry/RadicalDefinitions.h"
#include "config/Options.h"
#include "engine/CalculationFailure.h"
#include "support/SessionFixture.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

using testing_support::SessionFixture;

TEST(ElementTable, SymbolsAreCutOrFilledToTwoCharacters) {
  ElementTable table;
  table.AddElement("H", 1.008);
  table.AddElement("He", 4.0026);
  table.AddElement("Uuo-long", 294);
  EXPECT_EQ(table.ElementSymbols(), " H HeUu");
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.ElementNumber("Uu"), 3);
  EXPECT_EQ(table.AtomicWeight(2), 4.0026);
  // Outside the table there is no mass, which the formula reader turns into its message.
  EXPECT_EQ(table.AtomicWeight(0), 0);
  EXPECT_EQ(table.AtomicWeight(4), 0);
  EXPECT_EQ(table.AtomicWeight(-1), 0);
  table.Clear();
  EXPECT_EQ(table.ElementSymbols(), " ");
  EXPECT_EQ(table.ElementNumber("H "), 0);
}

TEST(ElementTable, NumbersFollowTheTableAsItChanges) {
  ElementTable table;
  table.AddElement("H", 1.008);
  EXPECT_EQ(table.ElementNumber("He"), 0);
  table.AddElement("He", 4.0026);
  EXPECT_EQ(table.ElementNumber("He"), 2) << "a symbol asked for before it was added";
  table.Clear();
  EXPECT_EQ(table.ElementNumber("He"), 0);
  table.AddElement("He", 4.0026);
  EXPECT_EQ(table.ElementNumber("He"), 1);
  EXPECT_EQ(table.ElementNumber("H "), 0);
}

TEST(ElementTable, ElementNumberIsExactAndCaseSensitive) {
  ElementTable table;
  for (const char* key : {"H", "He", "Li", "Be", "B", "C", "N", "O", "Co", "Xa", "Xab"}) {
    table.AddElement(key, 1);
  }
  const struct {
    const char* symbol;
    int number;
  } cases[] = {
      {"H ", 1},
      {"He", 2},
      {"B ", 5},
      {"C ", 6},
      {"O ", 8},
      {"Co", 9},
      {"CO", 0},
      {"co", 0},
      {"c ", 0},
      {"Ca", 0},
      {"  ", 0},
      {"", 0},
      // Of two keys with the same first two characters only the first is ever found.
      {"Xa", 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.ElementNumber(c.symbol), c.number) << '"' << c.symbol << '"';
  }
}

// Symbol resolution seen through the molar mass, over round weights so that the expected
// values can be added up by eye. Ac and Es stand after Zn: only the first thirty are in order.
constexpr const char* kResolutionDatabase =
    "[AtomicWeights]\n"
    "H=1\nHe=4\nLi=7\nBe=9\nB=11\nC=12\nN=14\nO=16\nF=19\nNe=20\nNa=23\nMg=24\nAl=27\nSi=28\n"
    "P=31\nS=32\nCl=35.5\nAr=40\nK=39\nCa=40\nSc=45\nTi=48\nV=51\nCr=52\nMn=55\nFe=56\nCo=59\n"
    "Ni=58.5\nCu=63.5\nZn=65.5\nAc=227|actinium\nEs=252\n"
    "[Constants-Radicals]\n"
    "EtOH=He|listed first but longer, so never reached\n"
    "Et=C2H5|ethyl\n"
    "Ac=CH3CO|acetyl\n"
    "Me=CH3|methyl\n"
    "Ni=|an empty definition\n"
    "Qq=QqH|refers to itself\n"
    "Qa=Qb|one of a pair that refer to each other\n"
    "Qb=Qa\n"
    "QOH=Cl|a name that runs on past its symbol\n";

constexpr const char* kResolutionContributions =
    "[Contributed-Radicals]\n"
    "Fe=H|would hide iron\n"
    "Me=H|would hide the main file's methyl\n"
    "Qz=NaCl|a contributed salt\n"
    "Qe=|empty\n";

class ElementSymbolResolution : public testing::Test {
 protected:
  ElementSymbolResolution() : fixture(kResolutionDatabase, kResolutionContributions) {}

  Session& session() { return *fixture.session; }
  // The molar mass; the statement's kind becomes what the driver makes of the reading.
  double Mass(const std::string& text) {
    const MassResult result = session().calculator.Formulas().MolarMass(text);
    session().state.statement.Kind = result.isFormula ? EntryKind::Form : EntryKind::Calc;
    return result.mass;
  }
  // The message stored for the user, or a note that the text did not fail.
  std::string FailureMessage(const std::string& text) {
    try {
      return "no failure: " + std::to_string(Mass(text));
    } catch (const CalculationFailure& failure) {
      return failure.Text();
    }
  }

  SessionFixture fixture;
};

TEST_F(ElementSymbolResolution, CapitalizationDecidesTheElement) {
  EXPECT_DOUBLE_EQ(Mass("CO"), 28);
  EXPECT_DOUBLE_EQ(Mass("Co"), 59);
  EXPECT_DOUBLE_EQ(Mass("NaCl"), 58.5);
}

TEST_F(ElementSymbolResolution, SymbolsThatAreNoElementFailWithTheirMessage) {
  const std::string capitalization =
      "To avoid any ambiguity, correct capitalization for elements is required.";
  const struct {
    const char* formula;
    std::string message;
  } cases[] = {
      {"co", capitalization},
      {"cO", capitalization},
      {"H2o", capitalization},
      {"Xy", "Atomic number for Xy not found."},
      {"H2Xy", "Atomic number for Xy not found."},
      // A one-letter symbol keeps its filling blank.
      {"Q", "Atomic number for Q  not found."},
      {"QH2", "Atomic number for Q  not found."},
      {"QO", "Atomic number for Q  not found."},
      // Only two letters are held: the third replaces the second.
      {"Xyz", "Atomic number for Xz not found."},
      {"Hx", "Atomic number for Hx not found."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureMessage(c.formula), c.message) << c.formula;
  }
}

TEST_F(ElementSymbolResolution, LoneEOrMMakesTheTextACalculation) {
  const struct {
    const char* text;
    EntryKind kind;
    double mass;
  } cases[] = {
      {"6.02E23", EntryKind::Calc, 0},
      {"2M", EntryKind::Calc, 0},
      {"E", EntryKind::Calc, 0},
      {"M", EntryKind::Calc, 0},
      // Lower case too, without the capitalization message.
      {"2e", EntryKind::Calc, 0},
      {"m", EntryKind::Calc, 0},
      // The components before the lone letter still count.
      {"H2O+2M", EntryKind::Calc, 18},
      {"Es", EntryKind::Form, 252},
      {"Mn", EntryKind::Form, 55},
      {"MnO2", EntryKind::Form, 87},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Mass(c.text), c.mass) << c.text;
    EXPECT_EQ(session().state.statement.Kind, c.kind) << c.text;
  }
}

TEST_F(ElementSymbolResolution, RadicalsWithTheOptionOnAndOff) {
  const struct {
    const char* formula;
    bool expandRadicals;
    double mass;
  } cases[] = {
      // Ac is both acetyl (C2H3O = 43) and actinium.
      {"Ac", true, 43},
      {"Ac", false, 227},
      {"AcOH", true, 60},
      {"AcOH", false, 244},
      {"Abc", true, 43},
      {"Abc", false, 227},
      // A radical that is no element is expanded either way.
      {"MeOH", true, 32},
      {"MeOH", false, 32},
      {"Me2O", true, 46},
      // The shortest name wins: EtOH is Et, then oxygen and hydrogen, not He.
      {"EtOH", true, 46},
      // A name may take in the characters after the symbol.
      {"QOH", true, 35.5},
      {"QOH2Na", false, 94},
      // A contributed radical never replaces an element, even with the option on ...
      {"Fe", true, 56},
      {"Fe2O3", true, 160},
      // ... and the main file's radical wins over a contributed one of the same name.
      {"Me", true, 15},
      // A contributed radical that is no element is expanded.
      {"Qz", true, 58.5},
      {"Qz", false, 58.5},
      {"Qz2O", false, 133},
      // An empty definition hides the element only while the option is on.
      {"Ni", false, 58.5},
  };
  for (const auto& c : cases) {
    session().options.ExpandRadicals = c.expandRadicals;
    EXPECT_DOUBLE_EQ(Mass(c.formula), c.mass)
        << c.formula << (c.expandRadicals ? " expanded" : " not expanded");
  }
}

TEST_F(ElementSymbolResolution, EmptyRadicalMakesTheSymbolFail) {
  EXPECT_EQ(FailureMessage("Ni"), "Atomic number for Ni not found.") << "even for an element";
  EXPECT_EQ(FailureMessage("NiO"), "Atomic number for Ni not found.");
  EXPECT_EQ(FailureMessage("Qe"), "Atomic number for Qe not found.");
}

TEST_F(ElementSymbolResolution, RadicalsThatNeverEndFailInsteadOfLooping) {
  for (const char* formula : {"Qq", "QqH2O", "Qa", "H2O+Qb"}) {
    EXPECT_THROW(Mass(formula), CalculationFailure) << formula;
  }
}

TEST_F(ElementSymbolResolution, RadicalLookupLeavesTheMainFileCurrent) {
  EXPECT_DOUBLE_EQ(Mass("Qz"), 58.5);
  EXPECT_EQ(session().ini.CurrentIniFile(), session().files.mainIniFile);
  EXPECT_DOUBLE_EQ(Mass("Fe"), 56);
  EXPECT_EQ(session().ini.CurrentIniFile(), session().files.mainIniFile);
}

TEST_F(ElementSymbolResolution, RadicalAddedToTheDatabaseIsFoundAfterTheListsAreRebuilt) {
  EXPECT_EQ(FailureMessage("QwO"), "Atomic number for Qw not found.");
  EXPECT_DOUBLE_EQ(Mass("Ac"), 43);
  ASSERT_TRUE(session().ini.WriteIniValue("Constants", "Radicals", "Qw", "H2|new"));
  const std::string deleteKey(1, kListSeparator);
  ASSERT_TRUE(session().ini.WriteIniValue("Constants", "Radicals", "Ac", deleteKey));
  session().controller.FillLists();
  EXPECT_DOUBLE_EQ(Mass("QwO"), 18);
  EXPECT_DOUBLE_EQ(Mass("Ac"), 227) << "the deleted radical no longer hides actinium";
}

TEST_F(ElementSymbolResolution, ElementsOfAnExpandedRadicalAreListed) {
  Mass("NaOAc");
  EXPECT_EQ(session().calculator.Formulas().FormulaElements(), "NaO C H ");
}

// Radical definitions that count how often a value is read.
class CountingRadicals : public RadicalDefinitions {
 public:
  explicit CountingRadicals(std::string names) : keys_(std::move(names)) {}
  const std::string& RadicalKeys() const override { return keys_; }
  std::size_t ConstantRadicalsLength() const override { return keys_.size(); }
  std::string MainRadical(std::string_view name) override {
    reads.emplace_back(name);
    return name == "Me" ? "CH3" : "C5H5";
  }
  std::string ContributedRadical(std::string_view name) override {
    reads.emplace_back(name);
    return "H";
  }
  std::vector<std::string> reads;

 private:
  std::string keys_;
};

TEST(ElementSymbolResolutionReads, ValueIsReadOnlyForAMatchedName) {
  ElementTable table;
  for (const char* key :
       {"H", "He", "Li", "Be", "B",  "C",  "N",  "O", "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
        "S", "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu"}) {
    table.AddElement(key, 1);
  }
  // Names that begin like C, O and S, so the search for a longer name runs for those symbols.
  using namespace std::string_literals;
  CountingRadicals radicals("\0Me\0Cp\0Cy\0Ox\0Ts\0\0"s);
  Options options;
  FormulaParser parser(table, radicals, options);
  for (const char* formula : {"CuSO4.5H2O", "C6H12O6", "CH3COOH", "Co(OH)2"}) {
    parser.MolarMass(formula);
    EXPECT_TRUE(radicals.reads.empty()) << formula;
  }
  EXPECT_DOUBLE_EQ(parser.MolarMass("MeOH+CpH").mass, 6 + 11)
      << "all weights are 1: CH3OH and C5H5H";
  EXPECT_EQ(radicals.reads, (std::vector<std::string>{"Me", "Cp"}));
}

}  // namespace
}  // namespace torvane
