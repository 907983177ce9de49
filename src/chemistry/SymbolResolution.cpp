// Resolution of the symbol the formula reader has just finished: element, radical, or the lone
// letter that marks a calculation.

#include <algorithm>
#include <string>

#include "chemistry/ElementTable.h"
#include "chemistry/FormulaParser.h"
#include "chemistry/RadicalDefinitions.h"
#include "config/Options.h"
#include "engine/CalculationFailure.h"
#include "engine/MessageTexts.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kNoSymbol = "  ";
// A lone E, e, M or m that is no element symbol: the text is an expression, not a formula.
constexpr std::string_view kLoneLetters = " E e M m ";
constexpr int kHighestEncodableElement = 255;

std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') result += c;
  }
  return result;
}

}  // namespace

int FormulaParser::ResolvePendingSymbol(std::string& formula, int& position) {
  if (PendingSymbol == kNoSymbol) return 0;
  pendingNumber_ = elements_.ElementNumber(PendingSymbol);
  const int result = pendingNumber_;
  if ((options_.ExpandRadicals || pendingNumber_ == 0) && ExpandRadical(formula, position)) {
    return -1;
  }
  if (pendingNumber_ == -1) return -1;
  NextCountIndex();  // every symbol that gets this far takes one count index, used or not
  if (kLoneLetters.find(PendingSymbol) != std::string_view::npos) {
    state_.Kind = EntryKind::Calc;
    if (position >= 2) formula[static_cast<std::size_t>(position - 2)] = kLoneLetterMarker;
  } else if (pendingNumber_ == 0) {
    state_.ErrorMessage = PendingSymbol < "A" ? std::string(text::kCapitalizationRequired)
                                              : text::AtomicNumberNotFound(PendingSymbol);
    throw CalculationFailure(state_.ErrorMessage);
  } else {
    if (pendingNumber_ > kHighestEncodableElement) {
      throw CalculationFailure(std::string(text::kFaultAtomicNumberTooLarge));
    }
    // The upper-case letter before position becomes the element marker and the atomic number.
    const auto letter = static_cast<std::size_t>(position - 2);
    formula.replace(letter, 1, {kElementMarker, static_cast<char>(pendingNumber_)});
    ++position;
    if (formulaElements_.find(PendingSymbol) == std::string::npos) formulaElements_ += PendingSymbol;
  }
  PendingSymbol = kNoSymbol;
  return result;
}

// Replaces the pending symbol and the characters after it that make up the shortest radical name
// by "(" + the radical's formula + ")". Main-file radicals win over elements while the option is
// on; contributed radicals are used only for symbols that are no element.
bool FormulaParser::ExpandRadical(std::string& formula, int& position) {
  const std::string& keys = radicals_.RadicalKeys();
  const std::string symbol = WithoutBlanks(PendingSymbol);
  std::string candidate(1, kListSeparator);
  candidate += symbol;
  if (keys.find(candidate) == std::string::npos) return false;  // no name starts like this

  const std::string_view rest = std::string_view(formula).substr(static_cast<std::size_t>(position - 1));
  std::size_t found = std::string::npos;
  std::size_t matched = 0;
  for (std::size_t i = 0; i <= rest.size() && found == std::string::npos; ++i) {
    candidate.resize(1 + symbol.size());
    candidate.append(rest.substr(0, i));
    candidate += kListSeparator;
    found = keys.find(candidate);
    matched = i;
  }
  if (found == std::string::npos) return false;

  const std::string name = candidate.substr(1, candidate.size() - 2);
  bool read = false;
  std::string value;
  if (found + 1 < radicals_.ConstantRadicalsLength()) {
    value = radicals_.MainRadical(name);
    read = true;
  } else if (pendingNumber_ == 0) {
    value = radicals_.ContributedRadical(name);
    read = true;
  }
  if (!read) return false;
  if (value.empty()) {
    pendingNumber_ = 0;  // an empty definition makes the symbol fail, even an element
    return false;
  }
  if (++radicalExpansions_ > kCountIndexLimit) {
    throw CalculationFailure(std::string(text::kFaultRadicalsDoNotEnd));
  }
  pendingNumber_ = -1;
  const auto letter = static_cast<std::size_t>(std::max(position - 2, 0));
  formula = formula.substr(0, letter) + "(" + value + ")" +
            formula.substr(std::min(formula.size(), static_cast<std::size_t>(position - 1) + matched));
  PendingSymbol = kNoSymbol;
  position -= 2;
  return true;
}

}  // namespace torvane
