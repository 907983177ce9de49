#include "chemistry/FormulaParser.h"

#include <cmath>

#include "chemistry/ElementTable.h"
#include "engine/CalculationFailure.h"
#include "engine/NumberText.h"
#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr std::string_view kExplicitDot = "(.)";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
unsigned Code(char c) { return static_cast<unsigned char>(c); }

// Restores a flag when the computation that set it ends, also by a failure.
class FlagReset {
 public:
  explicit FlagReset(bool& flag) : flag_(flag) {}
  ~FlagReset() { flag_ = false; }
  FlagReset(const FlagReset&) = delete;
  FlagReset& operator=(const FlagReset&) = delete;

 private:
  bool& flag_;
};

}  // namespace

MassResult FormulaParser::MolarMass(std::string_view text) {
  std::string formula(text);
  notAFormula_ = false;
  double multiplier = 1;
  double nextMultiplier = 1;
  double total = 0;
  PendingSymbol = "  ";
  formulaElements_.clear();
  explicitDotSeparator_ = Contains(formula, kExplicitDot);
  std::string_view first(formula);
  first = first.substr(0, first.find('+'));
  first = first.substr(0, first.find(kExplicitDot));
  // A "." may separate hydrate components only when the first component holds at most one.
  dotMayBeSeparator_ = first.find('.') == first.rfind('.');
  while (!formula.empty() && !notAFormula_) {
    std::string rest = ParseFormulaComponent(formula, multiplier, nextMultiplier);
    if (!notAFormula_) total += FormulaMass(formula) * multiplier;
    formula = std::move(rest);
    multiplier = nextMultiplier;
  }
  return {RequireFinite(total), !notAFormula_};
}

std::string FormulaParser::ParseFormulaComponent(std::string& formula, double& multiplier,
                                                 double& nextMultiplier) {
  std::string result;
  PendingSymbol = "  ";
  pendingNumber_ = 0;
  radicalExpansions_ = 0;
  ReplaceAll(formula, kExplicitDot, std::string_view(&kComponentSeparator, 1));
  bool inNumber = false;
  lastCountIndex_ = 1;
  countTexts_[0] = "1";
  // The whole component is a group with count 1.
  formula = "(" + formula + ")1";
  // Positions are 1-based as the encoding rules count them: character i is formula[i - 1].
  for (int i = 1; i <= static_cast<int>(formula.size()); ++i) {
    const char c = formula[static_cast<std::size_t>(i - 1)];
    const auto at = static_cast<std::size_t>(i - 1);
    if (c >= 'A' && c <= 'Z') {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        InsertUnitCount(formula, i);
        PendingSymbol.assign({c, ' '});
      }
    } else if (c >= 'a' && c <= 'z') {
      // Only two letters are held: a further lower-case letter replaces the second.
      inNumber = false;
      formula.erase(at, 1);
      --i;
      PendingSymbol[1] = c;
    } else if (IsDigit(c) || c == '.') {
      ApplyNumberRule(formula, i, c, inNumber);
    } else if (c == '(') {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        InsertUnitCount(formula, i);
        formula[static_cast<std::size_t>(i - 1)] = kOpenMarker;
      }
    } else if (c == ')') {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        InsertUnitCount(formula, i);
        formula[static_cast<std::size_t>(i - 1)] = kCloseMarker;
        const auto next = static_cast<std::size_t>(i);
        if (next >= formula.size() || !IsDigit(formula[next])) {
          formula.insert(next, 1, '\0');  // the group's count is 1
          ++i;
        }
      }
    } else if (c == '+' || c == kComponentSeparator) {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        const auto after = static_cast<std::size_t>(i);
        // The rest of the text, without the ")1" that closes the component.
        result = formula.substr(after, formula.size() - after - 2);
        formula.resize(after - 1);
        formula += kCloseMarker;
        formula += '\x01';
        i += 2;
      }
    } else if (c == ' ') {
      inNumber = false;
      if (ResolvePendingSymbol(formula, i) >= 0) {
        formula.erase(static_cast<std::size_t>(i - 1), 1);
        --i;
      }
    } else {
      // A character that cannot stand in a formula: the text is an expression.
      inNumber = false;
      formula = "()";
      i = 2;
      notAFormula_ = true;
    }
  }
  // A number at the start of the component multiplies all of it.
  if (formula.size() >= 2 && Code(formula[1]) <= static_cast<unsigned>(kCountIndexLimit)) {
    multiplier *= CountValue(Code(formula[1]));
    formula[1] = '\0';
  }
  nextMultiplier = 1;
  return result;
}

void FormulaParser::ApplyNumberRule(std::string& formula, int& i, char c, bool& inNumber) {
  // A hydrate dot after a symbol, or after a number that does not begin with 0, separates
  // components (CuSO4.5H2O); otherwise it is a decimal point (Fe0.95O).
  if (c == '.' && dotMayBeSeparator_ && !explicitDotSeparator_ &&
      ((!inNumber && PendingSymbol != "  ") ||
       (inNumber && countTexts_[static_cast<std::size_t>(lastCountIndex_)].substr(0, 1) != "0"))) {
    c = kComponentSeparator;
  }
  if (c == kComponentSeparator) {
    formula[static_cast<std::size_t>(i - 1)] = c;
    --i;  // read the same position again, as a separator
    return;
  }
  if (ResolvePendingSymbol(formula, i) < 0) return;
  if (inNumber) {
    formula.erase(static_cast<std::size_t>(i - 1), 1);  // the digit joins the number begun
    --i;
  } else {
    NextCountIndex();
  }
  inNumber = true;
  countTexts_[static_cast<std::size_t>(lastCountIndex_)] += c;
  formula[static_cast<std::size_t>(i - 1)] = static_cast<char>(lastCountIndex_);
}

void FormulaParser::InsertUnitCount(std::string& formula, int& position) {
  if (position > 2 && formula[static_cast<std::size_t>(position - 3)] == kElementMarker) {
    formula.insert(static_cast<std::size_t>(position - 1), 1, '\x01');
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
  const FlagReset reset(oneElementOnly_);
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
