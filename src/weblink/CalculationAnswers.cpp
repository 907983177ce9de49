#include "weblink/CalculationAnswers.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "calculation/Calculator.h"
#include "calculation/CalculatorState.h"
#include "config/Options.h"
#include "engine/MemoryRegisters.h"
#include "engine/NumberText.h"
#include "text/EscapeHtml.h"
#include "text/QueryString.h"
#include "text/Template.h"
#include "text/TextBasics.h"
#include "weblink/FullMemoryValues.h"
#include "weblink/ReactionAnswer.h"

namespace torvane {
namespace {

constexpr int kDefaultRequestDigits = 6;
// The largest digit count an Integer field holds; a larger one is not taken.
constexpr double kMaxDigitField = 32767;

std::string WithSeparator(std::string_view text) {
  std::string field(1, kListSeparator);
  field.append(text);
  return field;
}

bool HasField(const std::string& fields, std::string_view name) {
  return Contains(fields, WithSeparator(std::string(name) + "="));
}

// The first value of every field name, found in one pass: the same answers as GetQueryValue for
// names without "=", without searching the whole request once per memory.
class FieldIndex {
 public:
  explicit FieldIndex(std::string_view fields) {
    while (!fields.empty()) {
      const std::size_t end = std::min(fields.find(kListSeparator), fields.size());
      const std::string_view field = fields.substr(0, end);
      if (const std::size_t equals = field.find('='); equals != std::string_view::npos) {
        values_.emplace(field.substr(0, equals), field.substr(equals + 1));
      }
      fields.remove_prefix(std::min(end + 1, fields.size()));
    }
  }
  std::string_view Value(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::string_view() : TrimBlanks(found->second);
  }

 private:
  std::unordered_map<std::string_view, std::string_view> values_;
};

void UseDigits(SignificantDigits& digits, int n) {
  digits.SetDigits(n);
  digits.BuildSignificantFormat();
}

// Molar masses, percentages and constants, as preparation names their memories.
bool HoldsADatabaseValue(std::string_view formula) {
  return formula.starts_with("MW(") || formula.starts_with("mol%(") ||
         formula.starts_with("wt%(") || formula.starts_with("<");
}

// With Digits from Input a memory sent back keeps the digits the page showed it with, and counts
// with them: the digits of its text. A text of more than the display's digits was shown with
// all of them, and a value of the database stays exact.
void AddShownMemory(Memories& memories, double value, std::string_view text,
                    std::string_view formula) {
  int digits = SignificantDigits::DigitsShownIn(text);
  if (digits > SignificantDigits::kMostDigits) digits = 0;
  memories.Add(value, formula, digits, HoldsADatabaseValue(formula) ? 0 : digits);
}

// The sender's memories: "NM" of them (at most MaxMemories; a negative count is none), "M" i
// the value (or "V" i's full value while it matches "M" i) and "N" i the formula of memory i. A
// value too large for a number is not taken (the memory holds 0), so no memory ever holds an
// infinity.
void RestoreMemories(const std::string& fields, CalculatorState& state) {
  const FieldIndex index(fields);
  const double requested = std::nearbyint(NumberAtStart(index.Value("NM")));
  const int count = requested > kMaxMemories ? kMaxMemories
                    : requested > 0          ? static_cast<int>(requested)
                                             : 0;
  Memories& memories = state.memories;
  const int digits = state.digits.Shown();
  for (int i = 1; i <= count; ++i) {
    const std::string number = std::to_string(i);
    const std::string_view text = index.Value("M" + number);
    const double value = RestoredMemoryValue(index.Value("V" + number), text);
    if (state.digits.FromInput()) {
      AddShownMemory(memories, value, text, index.Value("N" + number));
    } else {
      memories.Add(value, index.Value("N" + number), digits);
    }
  }
  memories.SetMemoryCount(count);
}

}  // namespace

bool CalculationAnswers::HasAnswer(const std::string& fields) {
  return HasField(fields, "CALC") || AsksForReaction(fields);
}

std::string CalculationAnswers::Answer(const std::string& fields) {
  std::string page = FillTemplateFile(answerTemplate_, AnswerFields(fields));
  page += kCrLf;
  return page;
}

std::string CalculationAnswers::AnswerFields(const std::string& fields) {
  const auto state = std::make_unique<CalculatorState>();
  EvaluationIO& io = state->io;
  const double x = NumberAtStart(GetQueryValue(fields, "x"));
  if (std::isfinite(x)) io.XValue = x;  // an overflowing number is not taken
  state->shown.ShowX(io.XValue);
  const std::string calc = GetQueryValue(fields, "CALC");

  SignificantDigits& digits = state->digits;
  UseDigits(digits, kDefaultRequestDigits);
  if (HasField(fields, "nsig")) {
    const double nsig = std::nearbyint(NumberAtStart(GetQueryValue(fields, "nsig")));
    // A negative count would mean nothing: the default stays, as for a number too large.
    if (nsig >= 0 && nsig <= kMaxDigitField) UseDigits(digits, static_cast<int>(nsig));
  }

  // "Digits from Input", the check box of the page.
  digits.SetFromInput(IsSwitchedOn(GetQueryValue(fields, "sigin")));
  RestoreMemories(fields, *state);
  const int requestDigits = digits.Digits();
  state->statement.CalculationDigits = digits.Digits();

  state->flags.BatchMode = true;
  state->flags.QuietMode = true;
  RunResult result;
  result.calculationDigits = digits.Digits();
  // A reaction's own buttons (Balance, To memories) do not calculate the entry line again.
  if (HasField(fields, "CALC") && !AsksForReactionOnly(fields)) {
    result = calculator_.Run(calc, *state);
  }

  UseDigits(digits, result.calculationDigits);
  std::string reactionFields;
  if (AsksForReaction(fields)) reactionFields = ReactionPart(fields, *state);
  std::string vmem;
  const std::string smem = MemoryLines(*state, requestDigits, vmem);

  // The texts a visitor sent are escaped; the markup the program writes is kept.
  std::string answer = WithSeparator("scalc=" + EscapeForTemplate(calc));
  if (!result.report.empty()) {
    answer += WithSeparator("err= Error: " + EscapeForTemplate(result.report) + "<br>");
  }
  // An equation without solution leaves no value: the answer shows no x.
  answer += WithSeparator("x=" + (IsNoValue(io.XValue) ? "" : GeneralNumberText(io.XValue)));
  if (io.EvaluationError != 0) {
    answer += WithSeparator("e= err = " + GeneralNumberText(io.EvaluationError));
  }
  answer += WithSeparator("nsig=" + std::to_string(digits.Digits()));
  // The page's check box stays as the visitor left it.
  answer += WithSeparator(std::string("sigin=") + (digits.FromInput() ? "checked" : ""));
  answer += WithSeparator("nmem=" + std::to_string(state->memories.MemoryCount()));
  answer += WithSeparator("smem=" + smem);
  answer += WithSeparator("vmem=" + vmem);
  answer += reactionFields;
  answer += kListSeparator;
  return answer;
}

// The reaction's answer fields; the results it keeps become the newest memories, the last one X,
// as the Reaction window keeps them.
std::string CalculationAnswers::ReactionPart(const std::string& fields, CalculatorState& state) {
  ReactionAnswer reaction = AnswerReaction(calculator_.Formulas(), fields);
  for (const ReactionMemory& kept : reaction.memories) {
    state.memories.Add(kept.value, kept.formula, state.digits.Shown());
    state.io.XValue = kept.value;
  }
  return std::move(reaction.fields);
}

// Newest first; only the newest memory shows the calculation's digit count, the older ones the
// request's (with Digits from Input each shows the digits it has). vmem receives each memory's
// full value beside its shown text, in the same order.
std::string CalculationAnswers::MemoryLines(CalculatorState& state, int requestDigits,
                                            std::string& vmem) {
  const Memories& memories = state.memories;
  SignificantDigits& digits = state.digits;
  const bool ownDigits = digits.FromInput();
  std::string smem;
  for (int i = memories.MemoryCount(); i >= 1; --i) {
    const std::string number = std::to_string(i);
    const std::string shown = ownDigits
                                  ? SignificantDigits::Format(memories.Value(i), memories.Digits(i))
                                  : digits.FormatSignificant(memories.Value(i));
    smem += FillTemplate(
        shown, "M" + number + ": <input type='text' name='M" + number + "' value='%%' size=20>");
    vmem += FullValueLine(i, memories.Value(i), shown) + std::string(kCrLf);
    const std::string& formula = memories.Formula(i);
    smem += FillTemplate(formula.empty() ? std::string(" ") : formula,
                         " <input type='text' name='N" + number + "' value='%%' size=25><br>");
    smem += kCrLf;
    if (i == memories.MemoryCount()) UseDigits(digits, requestDigits);
  }
  return smem;
}

}  // namespace torvane
