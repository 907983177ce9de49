// FormulaParser: resolution of the symbol the formula reader has just finished: element, radical,
// or the lone letter that marks a calculation.

#include <algorithm>
#include <string>

#include "chemistry/ElementTable.h"
#include "chemistry/FormulaBuffer.h"
#include "chemistry/FormulaParser.h"
#include "chemistry/RadicalDefinitions.h"
#include "config/Options.h"
#include "engine/CalculationFailure.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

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
  FormulaBuffer text(formula);
  const int result = ResolvePendingSymbol(text, position);
  formula = text.Text();
  return result;
}

int FormulaParser::ResolvePendingSymbol(FormulaBuffer& formula, int& position) {
  // Asked at almost every character, mostly with nothing pending.
  if (PendingSymbol.size() == 2 && PendingSymbol[0] == ' ' && PendingSymbol[1] == ' ') return 0;
  pendingNumber_ = elements_.ElementNumber(PendingSymbol);
  const int result = pendingNumber_;
  if ((options_.ExpandRadicals || pendingNumber_ == 0) && ExpandRadical(formula, position)) {
    return -1;
  }
  if (pendingNumber_ == -1) return -1;
  NextCountIndex();  // every symbol that gets this far takes one count index, used or not
  if (kLoneLetters.find(PendingSymbol) != std::string_view::npos) {
    notAFormula_ = true;
    if (position >= 2) formula.Set(static_cast<std::size_t>(position - 2), kLoneLetterMarker);
  } else if (pendingNumber_ == 0) {
    // A symbol that begins with a blank had a lower-case letter without its capital.
    if (PendingSymbol < "A") Raise(Fault::CapitalizationRequired);
    Raise(Fault::AtomicNumberNotFound, PendingSymbol);
  } else {
    if (pendingNumber_ > kHighestEncodableElement) {
      Raise(Fault::AtomicNumberTooLarge);
    }
    // The upper-case letter before position becomes the element marker and the atomic number.
    const auto letter = static_cast<std::size_t>(position - 2);
    const char encoded[] = {kElementMarker, static_cast<char>(pendingNumber_)};
    formula.Replace(letter, 1, std::string_view(encoded, 2));
    ++position;
    if (formulaElements_.find(PendingSymbol) == std::string::npos)
      formulaElements_ += PendingSymbol;
  }
  SetPendingSymbol(' ', ' ');
  return result;
}

// Replaces the pending symbol and the characters after it that make up the shortest radical name
// by "(" + the radical's formula + ")". Main-file radicals win over elements while the option is
// on; contributed radicals are used only for symbols that are no element.
bool FormulaParser::ExpandRadical(FormulaBuffer& formula, int& position) {
  radicalNames_.Use(radicals_.RadicalKeys());
  std::string name = WithoutBlanks(PendingSymbol);
  if (!radicalNames_.SomeNameBegins(name)) return false;  // most symbols begin no name
  // The text from the current character on.
  const auto restStart = static_cast<std::size_t>(position - 1);
  const std::size_t restLength = formula.size() - restStart;
  std::size_t found = std::string::npos;
  std::size_t matched = 0;
  // Shortest name first; once the text read so far begins no name, no longer one can match.
  for (std::size_t i = 0; radicalNames_.SomeNameBegins(name); ++i) {
    found = radicalNames_.NamePosition(name);
    if (found != std::string::npos) {
      matched = i;
      break;
    }
    if (i == restLength) break;
    name += formula[restStart + i];
  }
  if (found == std::string::npos) return false;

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
    Raise(Fault::RadicalsDoNotEnd);
  }
  pendingNumber_ = -1;
  const auto letter = static_cast<std::size_t>(std::max(position - 2, 0));
  const std::size_t end = std::min(formula.size(), restStart + matched);
  formula.Replace(letter, end - letter, "(" + value + ")");
  SetPendingSymbol(' ', ' ');
  position -= 2;
  return true;
}

}  // namespace torvane
