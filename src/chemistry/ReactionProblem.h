/*
 * Defines the exception that carries a sentence for the student, and the functions that build such
 * sentences. Code that cannot go on throws ReactionProblem with one of these texts. The worksheet
 * and the amount calculation catch it and copy what() into their own problem string, so the
 * wording made here reaches the screen unchanged. Some functions, such as Limiting and
 * BalancedAsWritten, word a result or a remark instead of a failure. None of them keeps state, so
 * they can be called in any order.
 */
#pragma once
// Why a reaction or an amount cannot be worked out, in the words shown to the student. Every
// text of the reaction tools is made here.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

// A type of its own lets callers catch these expected failures alone, while others, such as
// running out of memory, pass through.
class ReactionProblem : public std::runtime_error {
 public:
  // runtime_error keeps its own copy of the text, so what() stays valid after the temporary string
  // passed in is gone.
  explicit ReactionProblem(const std::string& text) : std::runtime_error(text) {}
};

namespace reaction_text {

// ReadReaction counts both sides together against this limit, and exactly 20 species are still
// accepted. TooManySpecies prints the same constant, so the message follows when the limit
// changes.
inline constexpr std::size_t kMostSpecies = 20;

// "A", "A and B", "A, B and C".
inline std::string ListOf(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The separator goes before each name except the first. For A, B and C, i = 1 adds ", B", and
    // i = 2 is the last (2 + 1 == 3), so it adds " and C". With two names i = 1 is already the
    // last, so no comma appears. An empty list gives "".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Reading the reaction.
inline std::string NoReaction() {
  return "Type a reaction, such as Fe + O2 = Fe2O3.";
}
inline std::string NoArrow() {
  return "A reaction needs = or -> between its reactants and its products.";
}
inline std::string TooManyArrows(std::size_t count) {
  return "A reaction has one = or -> between its two sides; this one has " + std::to_string(count) +
         ".";
}
inline std::string EmptySide(bool products) {
  // The first literal is made a std::string because + cannot join two char pointers.
  return std::string("The ") + (products ? "products are" : "reactants are") + " missing.";
}
inline std::string MissingSpecies() {
  // Every + separates species, so in "Na+ + Cl- = NaCl" the charge of Na+ leaves an empty part
  // between the two signs. The hint about neutral salts is for that case.
  return "A species is missing next to a +. Ions are written as their neutral salts (NaCl, "
         "not Na+ and Cl-).";
}
inline std::string WholeCoefficients(std::string_view species) {
  // ReadSpecies passes the part together with its number, so the message shows "0.5 O2" and not
  // just "O2". The view is copied into a string because + does not join a string_view to a
  // literal.
  return "Coefficients are whole numbers: " + std::string(species) + ".";
}
inline std::string ZeroCoefficient(std::string_view species) {
  return "A coefficient of 0 leaves the species out: " + std::string(species) + ".";
}
inline std::string TooManySpecies(std::size_t count) {
  return "At most " + std::to_string(kMostSpecies) +
         " species can be balanced; this reaction has " + std::to_string(count) + ".";
}
inline std::string NotAFormula(std::string_view species) {
  return std::string(species) + " is not a chemical formula.";
}
inline std::string NoElements(std::string_view species) {
  return std::string(species) + " holds no element.";
}
inline std::string UnreadableCount(std::string_view species) {
  return "The counts of " + std::string(species) +
         " are not decimals of at most 6 places: no whole-number balance can hold it.";
}

// Balancing.
inline std::string OneSideOnly(const std::vector<std::string>& elements) {
  // The verb follows the number of names: "Fe appears", but "Fe and O appear". The list needs at
  // least one element, or the sentence has no subject.
  return ListOf(elements) + (elements.size() == 1 ? " appears" : " appear") + " on one side only.";
}
inline std::string CannotBalance() {
  return "This reaction cannot be balanced: no whole numbers give both sides the same atoms.";
}
inline std::string TakesNoPart(const std::vector<std::string>& species) {
  return "This reaction balances only without " + ListOf(species) + ".";
}
inline std::string OtherSide(const std::vector<std::string>& species) {
  return "This reaction balances only with " + ListOf(species) + " on the other side.";
}
inline std::string NoPositiveBalance(std::size_t independent) {
  return "This reaction has " + std::to_string(independent) +
         " independent balances, but none in which every species takes part.";
}
inline std::string TooLarge() {
  return "The numbers of this reaction grow too large to balance it exactly.";
}
inline std::string SeveralBalances(std::size_t independent, bool written) {
  return "This reaction has " + std::to_string(independent) + " independent balances; " +
         (written ? "this is the one written." : "this is one of them.");
}
inline std::string BalancedAsWritten() {
  return "Balanced as written.";
}
inline std::string WrittenBalanceNotSmallest() {
  return "The coefficients written balance it too; these are the smallest.";
}
inline std::string WrittenDoNotBalance() {
  return "The coefficients written do not balance it; these do.";
}

// Amounts.
inline std::string UnreadableAmount(std::string_view text) {
  return "An amount is a number with g, mg, kg, mol or mmol: " + std::string(text) + " is none.";
}
inline std::string NegativeAmount(std::string_view text) {
  return "An amount cannot be negative: " + std::string(text) + ".";
}
inline std::string ProductWithReactants(std::string_view product) {
  // Names one product even when several were given; the amount calculation passes the first in the
  // order of the reaction.
  return "The amounts of products follow from those of the reactants: leave " +
         std::string(product) + " empty.";
}
inline std::string SeveralProducts() {
  return "Give the amount of one product only, or amounts of reactants.";
}
inline std::string Limiting(const std::vector<std::string>& reactants) {
  // One name gets the singular label without a remark. Several names mean that their amounts ran
  // out together, within the tolerance of the amount calculation, which is what the remark in
  // parentheses tells. TableOf calls this only with a list that is not empty.
  if (reactants.size() == 1) return "Limiting reactant: " + reactants.front();
  return "Limiting reactants: " + ListOf(reactants) + " (given in the exact ratio)";
}
inline std::string NotASpecies(std::string_view species, std::string_view reaction) {
  return std::string(species) + " is not a species of " + std::string(reaction) + ".";
}
inline std::string NoMolarMass(std::string_view species) {
  return std::string(species) + " has no molar mass: its amount cannot be given in grams.";
}

}  // namespace reaction_text
}  // namespace torvane
