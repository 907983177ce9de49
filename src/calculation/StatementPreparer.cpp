#include "calculation/StatementPreparer.h"

#include <algorithm>
#include <array>

#include "chemistry/FormulaParser.h"
#include "engine/CalculationFailure.h"
#include "engine/NumberText.h"
#include "engine/Precision.h"
#include "lists/ConstantLookup.h"
#include "text/ReplaceAll.h"
#include "text/ReplaceRepeatedly.h"
#include "text/ScopeExit.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

// Every letter but M (memories) and X (the variable): a statement holding one is taken for a
// chemical formula unless a marker says otherwise.
constexpr std::string_view kFormulaLetters = "ABCDEFGHIJKLNOPQRSTUVWYZ";
// Texts that make a statement a calculation; exact case, so Log or PH stay formula letters.
constexpr std::string_view kCalculationMarkers[] = {"=",   "LOG", "pH",  "log", "LN", "ln", "SQR",
                                                    "sqr", "EXP", "exp", "MW",  "mw", "%"};
// Constants may refer to other constants; a chain this long is taken for one that refers to
// itself.
constexpr int kMaxConstantPasses = 100;
// Constant values may make the statement this much longer than it was typed; more is taken for
// constants that refer to each other without end (A = <B><B>, B = <A>).
constexpr std::size_t kMaxExpandedGrowth = 100000;

// Whether each byte is a formula letter in either case: asked of every character of every
// statement, so a table rather than a search of the letters.
constexpr std::array<bool, 256> FormulaLetterTable() {
  std::array<bool, 256> table{};
  for (char c : kFormulaLetters) {
    table[static_cast<unsigned char>(c)] = true;
    table[static_cast<unsigned char>(LowerAscii(c))] = true;
  }
  return table;
}
constexpr std::array<bool, 256> kIsFormulaLetter = FormulaLetterTable();

bool HoldsFormulaLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return kIsFormulaLetter[static_cast<unsigned char>(c)]; });
}

bool IsMemoryRecall(std::string_view text) {
  if (text.empty() || (text[0] != 'M' && text[0] != 'm')) return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Replaces the occurrences of upperName in text, compared upper-cased, searching again from the
// start after each replacement; fails as a self-reference when text grows beyond longest.
void ReplaceIgnoringCase(std::string& text, std::string_view upperName,
                         std::string_view replacement, std::size_t longest) {
  constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
  if (!ReplaceRepeatedly(text, upperName, replacement, CompareCase::Upper, longest, kNoLimit)) {
    Raise(Fault::ConstantRefersToItself, std::string(upperName));
  }
}

// Position of the first occurrence of upperWord at or after from, the text compared upper-cased.
std::size_t FindIgnoringCase(std::string_view text, std::string_view upperWord, std::size_t from) {
  for (std::size_t at = from; at + upperWord.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < upperWord.size() && UpperAscii(text[at + i]) == upperWord[i])
      ++i;
    if (i == upperWord.size()) return at;
  }
  return std::string_view::npos;
}

// Replaces requests from left to right without moving the rest of the text for each one: the
// text keeps its positions until Finish puts the rewritten one in its place.
class RequestRewrite {
 public:
  explicit RequestRewrite(std::string& text) : text_(text) {}
  // A failure leaves the text whole, as far as it was rewritten.
  ~RequestRewrite() {
    try {
      Finish();
    } catch (...) {
      // Out of memory while the failure unwinds: the line ends anyway.
    }
  }
  RequestRewrite(const RequestRewrite&) = delete;
  RequestRewrite& operator=(const RequestRewrite&) = delete;

  // The first position not yet rewritten.
  std::size_t ReadPosition() const { return read_; }
  // Replaces length characters at at, which lies at or after the reading position.
  void Replace(std::size_t at, std::size_t length, std::string_view replacement) {
    done_.append(text_, read_, at - read_);
    done_.append(replacement);
    read_ = at + length;
  }
  void Finish() {
    if (read_ == 0) return;
    done_.append(text_, read_, std::string::npos);
    text_ = std::move(done_);
    done_.clear();
    read_ = 0;
  }

 private:
  std::string& text_;
  std::string done_;
  std::size_t read_ = 0;
};

}  // namespace

void StatementPreparer::PrepareStatement() {
  Classify();
  const std::string savedStatementText = statement_.StatementText;
  if (!ReplaceConstants()) return;
  for (std::string_view marker : kCalculationMarkers) {
    if (Contains(io_.ExpressionText, marker)) statement_.Kind = EntryKind::Calc;
  }
  ReplaceMolarMasses();
  ReplacePercentages(true);
  ReplacePercentages(false);
  statement_.StatementText = savedStatementText;
  // Inserted constant values can leave a "formula" of digits, signs and brackets only, which has
  // no mass: it is an expression. (The empty statement stays a formula, of mass 0.)
  if (statement_.Kind == EntryKind::Form && !io_.ExpressionText.empty() &&
      !HoldsFormulaLetter(io_.ExpressionText)) {
    statement_.Kind = EntryKind::Calc;
  }
}

void StatementPreparer::Classify() {
  const std::string& text = io_.ExpressionText;
  statement_.Kind = text.empty() ? EntryKind::Form : EntryKind::Calc;
  if (HoldsFormulaLetter(text)) statement_.Kind = EntryKind::Form;
  if (IsMemoryRecall(text)) statement_.Kind = EntryKind::Mem;
}

// False when a constant could not be resolved: the statement is then skipped.
bool StatementPreparer::ReplaceConstants() {
  std::string& text = io_.ExpressionText;
  const std::size_t longest = text.size() + kMaxExpandedGrowth;
  for (int pass = 0;; ++pass) {
    const std::string upper = UpperCase(text);
    const std::size_t open = upper.find('<');
    if (open == std::string::npos) return true;
    const std::size_t close = upper.find('>', open);
    if (close == std::string::npos) {
      // Only an inserted value can bring a "<" without its ">" (the typed line is checked).
      Raise(Fault::UnmatchedConstantBrackets);
    }
    const std::string name = upper.substr(open, close - open + 1);
    if (pass >= kMaxConstantPasses) Raise(Fault::ConstantRefersToItself, name);
    int memoryIndex = 0;
    std::string value = constants_.ResolveConstant(name, memoryIndex, memories_);
    RemoveExactMarks(value);  // a stored value's own marks would split its numbers
    if (value.empty()) {
      events_.ConstantNotFound(name);
      statement_.Kind = EntryKind::Error;
      return false;
    }
    if (Contains(UpperCase(value), name)) Raise(Fault::ConstantRefersToItself, name);
    std::string replacement;
    if (memoryIndex == 0 && IsNumber(value)) {
      AddConstantMemory(name, value);
      replacement = " (M" + std::to_string(memories_.MemoryCount()) + ")";
      statement_.Kind = EntryKind::Calc;
    } else if (evaluator_.TracksPrecision()) {
      // The numbers of a constant's text are as exact as the constant.
      replacement = " (" + std::string(1, kExactBegin) + value + kExactEnd + ")";
    } else {
      replacement = " (" + value + ")";
    }
    ReplaceIgnoringCase(text, name, replacement, longest);
    statement_.LastPreparedMemory = memories_.MemoryCount();
  }
}

std::size_t StatementPreparer::ClosingParenthesis(std::size_t open) const {
  const std::string& text = io_.ExpressionText;
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  Raise(Fault::UnclosedParentheses);
}

void StatementPreparer::ReplaceMolarMasses() {
  const std::string& text = io_.ExpressionText;
  RequestRewrite rewrite(io_.ExpressionText);
  // What a request is replaced by cannot begin another: the search goes on after it.
  for (std::size_t at = FindIgnoringCase(text, "MW(", 0); at != std::string::npos;
       at = FindIgnoringCase(text, "MW(", rewrite.ReadPosition())) {
    const std::size_t open = at + 2;
    const std::size_t close = ClosingParenthesis(open);
    std::string formula = text.substr(open + 1, close - open - 1);
    if (evaluator_.TracksPrecision()) RemoveExactMarks(formula);
    if (formula.empty()) Raise(Fault::EmptyRequest, text.substr(at, 3) + ")");
    statement_.StatementText = formula;
    statement_.FormulaText = formula;
    statement_.Kind = EntryKind::Form;
    int k = memories_.FindMemoryByFormula("MW(" + formula + ")");
    if (k == 0) {
      AddMolarMassMemory(formulas_.MolarMass(statement_.FormulaText).mass);
      k = memories_.MemoryCount();
    }
    // "M", a blank and the number, padded so that a digit after the request stays apart.
    const std::size_t length = close - at + 1;
    rewrite.Replace(at, length, "M " + std::to_string(k) + std::string(length - 3, ' '));
    statement_.Kind = EntryKind::Calc;
    statement_.LastPreparedMemory = memories_.MemoryCount();
  }
  rewrite.Finish();
}

void StatementPreparer::ReplacePercentages(bool countAtoms) {
  std::string& text = io_.ExpressionText;
  const std::string_view request = countAtoms ? "MOL%(" : "WT%(";
  formulas_.CountAtomsMode = countAtoms;
  const ScopeExit reset([this] { formulas_.CountAtomsMode = false; });
  if (!countAtoms) {
    if (text.find("%(") == std::string::npos) return;
    // "%(", "wt%(" and "WT%(" all become "WT%(". Afterwards every "%(" follows a "WT" and no
    // "WTWT%(" is left, so doing it again before each request would change nothing.
    ReplaceAll(text, "%(", "WT%(");
    ReplaceAll(text, "wtWT%(", "WT%(");
    ReplaceAll(text, "WTWT%(", "WT%(");
  }
  const auto find = [&](std::size_t from) {
    return countAtoms ? FindIgnoringCase(text, request, from) : text.find(request, from);
  };
  RequestRewrite rewrite(text);
  // What a request is replaced by cannot begin another: the search goes on after it.
  for (std::size_t at = find(0); at != std::string::npos; at = find(rewrite.ReadPosition())) {
    const std::size_t open = at + request.size() - 1;
    const std::size_t close = ClosingParenthesis(open);
    std::string argument = text.substr(open + 1, close - open - 1);
    if (evaluator_.TracksPrecision()) RemoveExactMarks(argument);
    if (argument.empty()) Raise(Fault::EmptyRequest, text.substr(at, request.size()) + ")");
    statement_.StatementText = argument;
    statement_.FormulaText = argument;
    statement_.Kind = EntryKind::Form;
    const int k = PercentRequest(argument, countAtoms);
    const std::size_t length = close - at + 1;
    const std::string number = std::to_string(k);
    rewrite.Replace(at, length,
                    countAtoms ? " M " + number + std::string(length - 5, ' ')
                               : "M " + number + std::string(length - 4, ' '));
    if (statement_.Kind != EntryKind::Done) statement_.Kind = EntryKind::Calc;
    statement_.LastPreparedMemory = memories_.MemoryCount();
  }
  rewrite.Finish();
}

// The memory holding the percentage asked for, computed and stored when it is new: "El,f" for one
// element (symbol of one or two letters), "f" alone for every element of f (kind "Done").
int StatementPreparer::PercentRequest(const std::string& argument, bool countAtoms) {
  const std::string lookup = std::string(countAtoms ? "mol%(" : "wt%(") + argument + ")";
  int k = memories_.FindMemoryByFormula(lookup);
  if (k != 0) return k;
  formulas_.PendingSymbol.clear();
  const std::size_t comma = argument.find(',');
  if (comma == 1 || comma == 2) {
    formulas_.PendingSymbol =
        std::string(1, UpperAscii(argument[0])) + (comma == 1 ? ' ' : argument[1]);
    const std::string symbol = formulas_.PendingSymbol;
    AddPercentMemory(formulas_.ElementPercent(symbol, argument.substr(comma + 1)), argument);
    k = memories_.MemoryCount();
  } else if (comma == std::string::npos) {
    const bool isFormula = formulas_.MolarMass(argument).isFormula;
    const std::string elements = formulas_.FormulaElements();
    // After a text that is no formula every percentage would divide by a whole of 0.
    if (!isFormula && !elements.empty()) Raise(Fault::ZeroWhole);
    for (std::size_t i = 0; i + 1 < elements.size(); i += 2) {
      const std::string symbol = elements.substr(i, 2);
      const double percent = formulas_.ElementPercent(symbol, argument);
      AddPercentMemory(percent, std::string(TrimTrailingBlanks(symbol)) + "," + argument);
    }
    statement_.Kind = EntryKind::Done;
  }
  return k;
}

void StatementPreparer::AddConstantMemory(std::string_view name, std::string_view valueText) {
  const std::optional<double> value = ParseNumber(valueText);
  if (!value) Raise(Fault::NotANumber);
  events_.StoreMemory(*value, name);
}

void StatementPreparer::AddMolarMassMemory(double mass) {
  if (mass == 0) return;
  statement_.StatementText = "MW(" + statement_.StatementText + ")";
  events_.StoreMemory(mass, statement_.StatementText);
}

void StatementPreparer::AddPercentMemory(double percent, std::string_view argument) {
  const std::string formula =
      std::string(formulas_.CountAtomsMode ? "mol%(" : "wt%(") + std::string(argument) + ")";
  events_.StoreMemory(percent, formula);
}

}  // namespace torvane
