#include "chemistry/FormulaParser.h"

#include <cmath>

#include "chemistry/ElementTable.h"
#include "chemistry/FormulaBuffer.h"
#include "engine/CalculationFailure.h"
#include "engine/NumberText.h"
#include "text/ReplaceAll.h"
#include "text/ScopeExit.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kExplicitDot = "(.)";
constexpr std::string_view kSeparatorText(&FormulaParser::kComponentSeparator, 1);

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
unsigned Code(char c) {
  return static_cast<unsigned char>(c);
}

// What follows the separator of a component read from text, less the ")1" that closed it.
std::string RestAfterSeparator(const FormulaBuffer& text) {
  std::string rest = text.Text();
  // The rule takes all but the last two characters, or all of a rest shorter than two.
  if (rest.size() >= 2) rest.resize(rest.size() - 2);
  return rest;
}

// The text of the components not yet read. Each component is read as "(" + its text and the
// rest + ")1", and what follows its separator, less those last two characters, is the rest. The
// rest stays in one buffer from component to component, so that a formula of many components is
// not copied for each one.
class RemainingComponents {
 public:
  explicit RemainingComponents(const std::string& formula) : formula_(formula) {}

  bool Empty() const {
    return started_ ? buffer_.size() == (closingKept_ ? 2 : 0) : formula_.empty();
  }

  // The rest with "(" before it and ")1" after it, "(.)" replaced by the separator.
  FormulaBuffer& Next() {
    const std::size_t untouched = buffer_.UntouchedLength();
    if (started_ && closingKept_ && untouched >= 2) {
      // The untouched end is what a replacement of "(.)" left, with the ")1" of the last
      // component: an occurrence can only lie in what that component put before it, or reach
      // two characters into it.
      const std::size_t edited = buffer_.size() - untouched;
      std::string front = buffer_.TakeFront(edited + std::min<std::size_t>(2, untouched - 2));
      if (edited > 0) ReplaceAll(front, kExplicitDot, kSeparatorText);
      buffer_.Insert(0, "(" + front);
    } else {
      std::string rest;
      if (started_) {
        rest = Text();
      } else {
        rest.reserve(formula_.size() + 2);  // room for the ")1"
        rest = formula_;
      }
      ReplaceAll(rest, kExplicitDot, kSeparatorText);
      rest += ")1";
      buffer_ = FormulaBuffer(std::move(rest));
      buffer_.Insert(0, "(");
    }
    started_ = true;
    closingKept_ = false;
    return buffer_;
  }

  // separated: the component ended at a separator, and the buffer holds what follows it.
  void ComponentRead(bool separated) {
    if (!separated) buffer_ = FormulaBuffer();
    closingKept_ = separated && buffer_.size() >= 2;
  }

  std::string Text() const {
    if (!started_) return formula_;
    return closingKept_ ? RestAfterSeparator(buffer_) : buffer_.Text();
  }

 private:
  const std::string& formula_;  // the whole formula, until the first component is read
  bool started_ = false;
  FormulaBuffer buffer_;
  bool closingKept_ = false;  // the buffer ends with the ")1" of the last component
};

}  // namespace

MassResult FormulaParser::MolarMass(std::string_view text) {
  const std::string formula(text);
  notAFormula_ = false;
  double multiplier = 1;
  double nextMultiplier = 1;
  double total = 0;
  SetPendingSymbol(' ', ' ');
  formulaElements_.clear();
  explicitDotSeparator_ = Contains(formula, kExplicitDot);
  std::string_view first(formula);
  first = first.substr(0, first.find('+'));
  first = first.substr(0, first.find(kExplicitDot));
  // A "." may separate hydrate components only when the first component holds at most one.
  dotMayBeSeparator_ = first.find('.') == first.rfind('.');
  RemainingComponents rest(formula);
  while (!rest.Empty() && !notAFormula_) {
    bool separated = false;
    const std::string encoded = EncodeComponent(rest.Next(), multiplier, nextMultiplier, separated);
    rest.ComponentRead(separated);
    if (!notAFormula_) total += FormulaMass(encoded) * multiplier;
    multiplier = nextMultiplier;
  }
  return {RequireFinite(total), !notAFormula_};
}

std::string FormulaParser::EncodeComponent(FormulaBuffer& formula, double& multiplier,
                                           double& nextMultiplier, bool& separated) {
  std::string encoded;
  SetPendingSymbol(' ', ' ');
  pendingNumber_ = 0;
  radicalExpansions_ = 0;
  separated = false;
  bool inNumber = false;
  lastCountIndex_ = 1;
  if (countTexts_[0] != "1") countTexts_[0] = "1";
  // Positions are 1-based as the encoding rules count them: character i is formula[i - 1].
  for (int i = 1; i <= static_cast<int>(formula.size()); ++i) {
    const char c = formula[static_cast<std::size_t>(i - 1)];
    const auto at = static_cast<std::size_t>(i - 1);
    if (c >= 'A' && c <= 'Z') {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        InsertUnitCount(formula, i);
        SetPendingSymbol(c, ' ');
      }
    } else if (c >= 'a' && c <= 'z') {
      // Only two letters are held: a further lower-case letter replaces the second.
      inNumber = false;
      formula.Erase(at);
      --i;
      PendingSymbol[1] = c;
    } else if (IsDigit(c) || c == '.') {
      ApplyNumberRule(formula, i, c, inNumber);
    } else if (c == '(') {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        InsertUnitCount(formula, i);
        formula.Set(static_cast<std::size_t>(i - 1), kOpenMarker);
      }
    } else if (c == ')') {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        InsertUnitCount(formula, i);
        formula.Set(static_cast<std::size_t>(i - 1), kCloseMarker);
        const auto next = static_cast<std::size_t>(i);
        if (next >= formula.size() || !IsDigit(formula[next])) {
          formula.Insert(next, std::string_view("\0", 1));  // the group's count is 1
          ++i;
        }
      }
    } else if (c == '+' || c == kComponentSeparator) {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        // The component ends here; the text after the separator stays in the buffer.
        encoded = formula.TakeFront(static_cast<std::size_t>(i - 1));
        formula.Erase(0);
        encoded += kCloseMarker;
        encoded += '\x01';
        separated = true;
        break;
      }
    } else if (c == ' ') {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        formula.Erase(static_cast<std::size_t>(i - 1));
        --i;
      }
    } else {
      // A character that cannot stand in a formula: the text is an expression.
      inNumber = false;
      formula = FormulaBuffer("()");
      i = 2;
      notAFormula_ = true;
    }
  }
  if (!separated) encoded = formula.TakeFront(formula.size());
  // A number at the start of the component multiplies all of it.
  if (encoded.size() >= 2 && Code(encoded[1]) <= static_cast<unsigned>(kCountIndexLimit)) {
    multiplier *= CountValue(Code(encoded[1]));
    encoded[1] = '\0';
  }
  nextMultiplier = 1;
  return encoded;
}

void FormulaParser::ApplyNumberRule(FormulaBuffer& formula, int& i, char c, bool& inNumber) {
  // A hydrate dot after a symbol, or after a number that does not begin with 0, separates
  // components (CuSO4.5H2O); otherwise it is a decimal point (Fe0.95O).
  if (c == '.' && dotMayBeSeparator_ && !explicitDotSeparator_ &&
      ((!inNumber && PendingSymbol != "  ") ||
       (inNumber && countTexts_[static_cast<std::size_t>(lastCountIndex_)].substr(0, 1) != "0"))) {
    c = kComponentSeparator;
  }
  if (c == kComponentSeparator) {
    formula.Set(static_cast<std::size_t>(i - 1), c);
    --i;  // read the same position again, as a separator
    return;
  }
  if (ResolvePendingSymbol(formula, i) < 0) return;
  if (inNumber) {
    formula.Erase(static_cast<std::size_t>(i - 1));  // the digit joins the number begun
    --i;
  } else {
    NextCountIndex();
  }
  inNumber = true;
  countTexts_[static_cast<std::size_t>(lastCountIndex_)] += c;
  formula.Set(static_cast<std::size_t>(i - 1), static_cast<char>(lastCountIndex_));
}

void FormulaParser::InsertUnitCount(std::string& formula, int& position) {
  FormulaBuffer text(formula);
  InsertUnitCount(text, position);
  formula = text.Text();
}

void FormulaParser::InsertUnitCount(FormulaBuffer& formula, int& position) {
  if (position > 2 && formula[static_cast<std::size_t>(position - 3)] == kElementMarker) {
    formula.Insert(static_cast<std::size_t>(position - 1), "\x01");
    ++position;
  }
}

double FormulaParser::CountValue(unsigned index) const {
  const std::string& text = countTexts_[index];
  // Most counts are a single digit or none at all; only the rest need the full number reading.
  if (text.empty()) return 0;
  if (text.size() == 1 && IsDigit(text[0])) return text[0] - '0';
  return NumberAtStart(text);
}

void FormulaParser::SetPendingSymbol(char first, char second) {
  if (PendingSymbol.size() != 2) PendingSymbol.resize(2);
  PendingSymbol[0] = first;
  PendingSymbol[1] = second;
}

int FormulaParser::NextCountIndex() {
  if (lastCountIndex_ >= kCountIndexLimit) Raise(Fault::TooManyCounts);
  ++lastCountIndex_;
  countTexts_[static_cast<std::size_t>(lastCountIndex_)].clear();
  return lastCountIndex_;
}

double FormulaParser::ElementLevel(int z) const {
  if (CountAtomsMode) return (!oneElementOnly_ || z == selectedElement_) ? 1 : 0;
  if (oneElementOnly_) return z == selectedElement_ ? elements_.AtomicWeight(z) : 0;
  const double weight = elements_.AtomicWeight(z);
  if (weight == 0) {
    Raise(Fault::NoMassForAtomicNumber, std::to_string(z));
  }
  return weight;
}

// Each element and each "(" opens a level; the count after an element or a ")" multiplies the
// top level and adds it to the level below.
double FormulaParser::FormulaMass(std::string_view encoded) {
  std::array<double, kFormulaDepthLimit + 1> level{};
  int depth = 1;
  const auto open = [&] {
    if (++depth > kFormulaDepthLimit) Raise(Fault::FormulaTooDeep);
  };
  for (std::size_t j = 0; j < encoded.size(); ++j) {
    const unsigned code = Code(encoded[j]);
    if (code == Code(kElementMarker)) {
      open();
      ++j;
      const int z = j < encoded.size() ? static_cast<int>(Code(encoded[j])) : 0;
      level[static_cast<std::size_t>(depth)] = ElementLevel(z);
    } else if (code <= static_cast<unsigned>(kCountIndexLimit)) {
      if (depth > 0) {
        double n = CountValue(code);
        if (n == 0) n = 1;  // H0 counts one hydrogen
        const auto d = static_cast<std::size_t>(depth);
        level[d - 1] += level[d] * n;
        level[d] = 0;
        --depth;
      }
    } else if (code == Code(kOpenMarker)) {
      open();
    }
  }
  return level[static_cast<std::size_t>(depth)];
}

MassResult FormulaParser::PartOf(std::string_view symbol, std::string_view formula) {
  selectedElement_ = elements_.ElementNumber(symbol);
  oneElementOnly_ = true;
  const ScopeExit reset([this] { oneElementOnly_ = false; });
  return MolarMass(formula);
}

double FormulaParser::ElementPart(std::string_view symbol, std::string_view formula) {
  return PartOf(symbol, formula).mass;
}

double FormulaParser::ElementPercent(std::string_view symbol, std::string_view formula) {
  const MassResult part = PartOf(symbol, formula);
  // A text that is no formula has no whole.
  const double whole = part.isFormula ? MolarMass(formula).mass : 0;
  if (whole == 0) Raise(Fault::ZeroWhole);
  return part.mass / whole * 100;
}

}  // namespace torvane
