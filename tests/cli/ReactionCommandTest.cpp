// torvane --reaction through the real executable over the shipped database: what it prints,
// what it says on standard error and its exit status.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

namespace torvane {
namespace {

// Starts the built torvane program as a child process with a list of arguments and compares its
// standard output, standard error and exit status with expected text, byte for byte. RunTorvane
// does one run and returns the three results in one value, so both tests only choose arguments and
// compare. The child reads its data from the data folder of the source tree, so the molar masses
// in the expected tables follow from the atomic weights there and change with them. The status
// stays -1 until a run has set it.
struct Output {
  std::string out, err;
  int status = -1;
};

// The output goes to files in a temporary directory that belongs to this call, so runs cannot mix
// their text. WaitForExit comes before the reads because the files are complete only once the
// child has ended. Both texts are copied into the result before scratch goes out of scope.
Output RunTorvane(const std::vector<std::string>& arguments) {
  testing_support::TempDirectory scratch;
  Output output;
  output.status = testing_support::WaitForExit(testing_support::SpawnProgram(
      TORVANE_EXECUTABLE, arguments,
      {"TORVANE_HOME=" + std::string(TORVANE_SOURCE_DIR) + "/data", "PATH=/usr/bin:/bin"},
      scratch.File("out"), scratch.File("err")));
  output.out = scratch.Read("out");
  output.err = scratch.Read("err");
  return output;
}

// Neither header ends its line: each expected table starts its first row with the line feed. This
// one must stay above kAmountHeader, which is built from it when the program starts.
const std::string kHeader = "Species\tSide\tCoefficient\tMolar mass (g/mol)";
const std::string kAmountHeader = kHeader + "\tAmount\tMoles (mol)\tMass (g)\tLeft over (g)";

// The amounts can be checked by hand. For propane, 11 g / 44.097 gives 0.24945 mol, oxygen needs
// five times that, 1.24725 mol, and times 31.998 this is 39.9095 g. In the limiting case 1 mol Al
// uses up only 0.5 mol Fe2O3, which is 79.8435 g, so 20.1565 g of the 100 g are left over.
TEST(ReactionCommand, BalancesAndPrintsTheTable) {
  const struct {
    std::vector<std::string> arguments;
    std::string out, err;
    int status;
  } cases[] = {
      {{"--reaction", "Fe + O2 = Fe2O3"},
       "4 Fe + 3 O2 = 2 Fe2O3\n" + kHeader +
           "\nFe\treactant\t4\t55.845\nO2\treactant\t3\t31.998\nFe2O3\tproduct\t2\t159.687\n",
       "",
       0},
      {{"--reaction=C3H8 + O2 -> CO2 + H2O", "--amount", "C3H8=11.0 g"},
       "C3H8 + 5 O2 -> 3 CO2 + 4 H2O\n" + kAmountHeader +
           "\nC3H8\treactant\t1\t44.097\t11 g\t0.24945\t11\t"
           "\nO2\treactant\t5\t31.998\t\t1.24725\t39.9095\t"
           "\nCO2\tproduct\t3\t44.009\t\t0.74835\t32.9341\t"
           "\nH2O\tproduct\t4\t18.015\t\t0.9978\t17.9754\t\n",
       "",
       0},
      // The limiting reactant, an amount in moles, and a species named with blanks.
      {{"--reaction", "Fe2O3 + Al = Al2O3 + Fe", "--amount=Fe2O3=100g", "--amount", "Al = 1.0 mol"},
       "Fe2O3 + 2 Al = Al2O3 + 2 Fe\n" + kAmountHeader +
           "\nFe2O3\treactant\t1\t159.687\t100 g\t0.5\t79.8435\t20.1565"
           "\nAl\treactant\t2\t26.982\t1 mol\t1\t26.982\t0"
           "\nAl2O3\tproduct\t1\t101.961\t\t0.5\t50.9805\t"
           "\nFe\tproduct\t2\t55.845\t\t1\t55.845\t\nLimiting reactant: Al\n",
       "",
       0},
      // Notes are said on standard error; the balance still counts as done.
      {{"--reaction", "H2 + O2 = H2O + H2O2"},
       "3 H2 + 2 O2 = 2 H2O + H2O2\n" + kHeader +
           "\nH2\treactant\t3\t2.016\nO2\treactant\t2\t31.998\nH2O\tproduct\t2\t18.015"
           "\nH2O2\tproduct\t1\t34.014\n",
       "This reaction has 2 independent balances; this is one of them.\n",
       0},
      // Failures: nothing on standard output, the reason on standard error, status 1.
      {{"--reaction", "CO2 = CO"},
       "",
       "This reaction cannot be balanced: no whole numbers give both sides the same atoms.\n",
       1},
      {{"--reaction", "Fe + Xy = FeXy"}, "", "Atomic number for Xy not found.\n", 1},
      {{"--reaction", "C + O2 = H2O"}, "", "C and H appear on one side only.\n", 1},
      {{"--reaction", "Fe + O2 = Fe2O3", "--amount", "Cu=3g"},
       "",
       "Cu is not a species of 4 Fe + 3 O2 = 2 Fe2O3.\n",
       1},
      {{"--reaction", "Fe + O2 = Fe2O3", "--amount", "Fe=ten g"},
       "",
       "An amount is a number with g, mg, kg, mol or mmol: ten g is none.\n",
       1},
      {{"--reaction", "Fe + O2 = Fe2O3", "--amount", "Fe=1", "--amount", "Fe2O3=1"},
       "",
       "The amounts of products follow from those of the reactants: leave Fe2O3 empty.\n",
       1},
      {{"--reaction"}, "", "torvane: --reaction needs a value (see torvane --help)\n", 1},
      {{"--reaction", "Fe + O2 = Fe2O3", "10g"},
       "",
       "torvane: unknown argument 10g (see torvane --help)\n",
       1},
      {{"--reaction", "Fe + O2 = Fe2O3", "--amount", "10g"},
       "",
       "torvane: --amount takes SPECIES=AMOUNT, as Fe=10g (see torvane --help)\n",
       1},
  };
  for (const auto& c : cases) {
    const Output output = RunTorvane(c.arguments);
    // The second argument tells the cases apart where it is the reaction. The case with a lone
    // --reaction has no second argument, so the size is checked before indexing.
    const std::string what = c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0];
    EXPECT_EQ(output.out, c.out) << what;
    EXPECT_EQ(output.err, c.err) << what;
    EXPECT_EQ(output.status, c.status) << what;
  }
}

// Only a first argument that begins with --reaction leaves the one-shot calculation.
TEST(ReactionCommand, OtherCommandLinesAreCalculatedAsBefore) {
  // The same words are passed once as two arguments and once as one argument with a blank inside.
  // Equal results show that separate arguments are calculated as one line joined by a blank.
  const Output later = RunTorvane({"2*3", "--reaction"});
  const Output joined = RunTorvane({"2*3 --reaction"});
  EXPECT_EQ(later.out, joined.out);
  EXPECT_EQ(later.err, joined.err);
  EXPECT_EQ(later.status, joined.status);
  // Calculated as the entry line "2*3 --reaction", whose name is no number.
  EXPECT_EQ(later.err, "reaction is not a number\n");
  // 2 * 55.845 + 3 * 15.999 = 159.687, the same molar mass that the reaction table prints for
  // Fe2O3.
  const Output plain = RunTorvane({"MW(Fe2O3)"});
  EXPECT_EQ(plain.out, "M1: 159.687\tMW(Fe2O3)\n");
  EXPECT_EQ(plain.status, 0);
}

}  // namespace
}  // namespace torvane
