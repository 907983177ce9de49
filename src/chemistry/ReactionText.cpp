/*
 * Splits a typed reaction into species with their written coefficients, or throws a
 * ReactionProblem that says what is missing. The text is first normalized, then cut at its single
 * arrow, and each side is cut at its plus signs. Reactants are read before products into one
 * shared list, which gives that list its order. Formulas are only stripped of blanks here; whether
 * they name real elements is not checked.
 */
#include "chemistry/ReactionText.h"

#include <array>

#include "chemistry/ReactionProblem.h"
#include "text/PastedCharacters.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// Longest first, so that "<=>" is not read as "<" and "=>".
constexpr std::array<std::string_view, 10> kArrows = {
    "<=>", "<->", "->", "=>", "=", "\u2192", "\u27F6", "\u21D2", "\u21CC", "\u21C4",
};

// This value itself is still accepted; anything above it is reported as too large.
constexpr std::int64_t kLargestCoefficient = 1'000'000'000;

// The place is a byte offset. The arrow views a literal in kArrows and not the searched text, so
// it stays valid when that text is gone.
struct ArrowPlace {
  std::size_t at = std::string::npos;
  std::string_view arrow;
};

// The one arrow of the text; throws when there is none or more than one.
ArrowPlace FindArrow(std::string_view text) {
  ArrowPlace found;
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::string_view matched;
    for (std::string_view arrow : kArrows) {
      if (text.substr(at, arrow.size()) == arrow) {
        matched = arrow;
        break;
      }
    }
    // Without a match the search moves one byte; after a match it skips the whole arrow. Otherwise
    // "<=>" would be counted again at its "=>".
    if (matched.empty()) {
      ++at;
      continue;
    }
    // Only the first place is kept, but counting goes on so that the message can give the full
    // number.
    if (count++ == 0) found = {at, matched};
    at += matched.size();
  }
  if (count == 0) throw ReactionProblem(reaction_text::NoArrow());
  if (count > 1) throw ReactionProblem(reaction_text::TooManyArrows(count));
  return found;
}

bool IsDigit(char c) {
  // Compared directly because std::isdigit is undefined for negative char values, which the bytes
  // of a pasted arrow or subscript can be.
  return c >= '0' && c <= '9';
}

std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') result += c;
  }
  return result;
}

// What the entry line does to a pasted text, and blanks for tabs and no-break spaces.
std::string Normalized(std::string_view typed) {
  std::string text(typed);
  NormalizePastedCharacters(text);  // H₂O and CuSO4·5H2O, as the entry line reads them
  ReplaceAll(text, "\t", " ");
  ReplaceAll(text, "\u00A0", " ");  // a no-break space pasted from a document
  ReplaceAll(text, "[", "(");
  ReplaceAll(text, "{", "(");
  ReplaceAll(text, "]", ")");
  ReplaceAll(text, "}", ")");
  return text;
}

// One species: its coefficient, then its formula without blanks.
WrittenSpecies ReadSpecies(std::string_view text, bool product) {
  WrittenSpecies species;
  species.product = product;
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits]))
    ++digits;
  // For "0.5 O2" digits is 1, and the point followed by 5 marks a decimal. ".5 O2" is caught too,
  // with digits at 0. The length test comes first so that both characters exist.
  const bool decimal = digits + 1 < text.size() && (text[digits] == '.' || text[digits] == ',') &&
                       IsDigit(text[digits + 1]);
  if (decimal) throw ReactionProblem(reaction_text::WholeCoefficients(text));
  if (digits > 0) {
    // Must come before the loop: ten digits reach at most 9,999,999,999, which fits in 64 bits,
    // while a longer run could overflow. Leading zeros count as digits here.
    if (digits > 10) throw ReactionProblem(reaction_text::TooLarge());
    std::int64_t value = 0;
    for (std::size_t i = 0; i < digits; ++i)
      value = value * 10 + (text[i] - '0');
    if (value > kLargestCoefficient) throw ReactionProblem(reaction_text::TooLarge());
    // A stored 0 means that no coefficient was written, so a typed 0 has to be refused instead of
    // kept.
    if (value == 0) throw ReactionProblem(reaction_text::ZeroCoefficient(text));
    species.coefficient = value;
  }
  species.formula = WithoutBlanks(text.substr(digits));
  // Reached by a part that is only a number, such as the "2" in "2 + O2 = H2O".
  if (species.formula.empty()) throw ReactionProblem(reaction_text::NotAFormula(text));
  return species;
}

void ReadSide(std::string_view side, bool products, std::vector<WrittenSpecies>& species) {
  if (TrimBlanks(side).empty()) throw ReactionProblem(reaction_text::EmptySide(products));
  // The loop ends after the part that no + follows. That part is read even when it is empty, so
  // "Fe + = FeO" is refused for a missing species.
  for (std::size_t from = 0;;) {
    const std::size_t plus = side.find('+', from);
    const std::string_view part =
        TrimBlanks(side.substr(from, plus == std::string_view::npos ? plus : plus - from));
    if (part.empty()) throw ReactionProblem(reaction_text::MissingSpecies());
    species.push_back(ReadSpecies(part, products));
    if (plus == std::string_view::npos) break;
    from = plus + 1;
  }
}

}  // namespace

WrittenReaction ReadReaction(std::string_view typed) {
  const std::string text = Normalized(typed);
  // Tested before the arrow is looked for, so that a blank line asks for a reaction instead of
  // complaining about a missing arrow.
  if (TrimBlanks(text).empty()) throw ReactionProblem(reaction_text::NoReaction());
  const ArrowPlace arrow = FindArrow(text);
  WrittenReaction reaction;
  reaction.arrow = std::string(arrow.arrow);
  const std::string_view whole(text);
  ReadSide(whole.substr(0, arrow.at), false, reaction.species);
  ReadSide(whole.substr(arrow.at + arrow.arrow.size()), true, reaction.species);
  if (reaction.species.size() > reaction_text::kMostSpecies) {
    throw ReactionProblem(reaction_text::TooManySpecies(reaction.species.size()));
  }
  return reaction;
}

bool HasOneArrow(std::string_view text) {
  try {
    FindArrow(Normalized(text));
    return true;
  } catch (const ReactionProblem&) {
    return false;
  }
}

std::string SpeciesFormula(std::string_view typed) {
  // No coefficient is taken off here: "2 H2O" becomes "2H2O", which differs from the formula
  // ReadReaction stores for it.
  return WithoutBlanks(Normalized(typed));
}

}  // namespace torvane
