#include "engine/Evaluator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/CalculationFailure.h"
#include "engine/DebugSink.h"
#include "engine/MessageTexts.h"
#include "engine/NumberText.h"
#include "engine/OperatorTable.h"
#include "text/ScopeExit.h"
#include "text/TextBasics.h"

namespace torvane {

void Evaluator::EvaluateExpression() {
  readPosition_ = 0;
  const ScopeExit dropConsumed([this] { DropConsumedText(); });
  Prepare();
  // Two instances of the passes: without tracking they do no work for it at all.
  if (tracking_) {
    exponentFollows_ = false;
    exactDepth_ = 0;
    RewritePass<true>();
    RunTokenLoop<true>();
    Finish<true>();
  } else {
    RewritePass<false>();
    RunTokenLoop<false>();
    Finish<false>();
  }
}

void Evaluator::Prepare() {
  std::string& text = io_.ExpressionText;
  text.assign(TrimLeadingBlanks(io_.ExpressionInput));
  operatorTop_ = 2;
  valueTop_ = 0;
  operatorStack_[0] = kOpOpen;  // the permanent bottom entry
  operatorStack_[1] = kOpSentinel;
  operatorStack_[2] = kOpSentinel;
  lastTokenWasValue_ = false;

  // An empty expression counts as one that starts with a sign, and so evaluates to 0.
  const char first = text.empty() ? '+' : text.front();
  if (std::string_view("+-*/^").find(first) != std::string_view::npos) {
    if (first == '+' || first == '-') {
      // A leading sign adds to or subtracts from zero, which is exact.
      if (tracking_) {
        text.insert(0, " " + std::string(kExactZero) + " ");
      } else {
        text.insert(0, " 0 ");
      }
    } else {
      io_.XValue = 0;
      io_.EvaluationError = 0;
      Raise(Fault::OperatorNotAllowed, std::string(1, first));
    }
  }
  MakeUpperCase(text);
}

namespace {

// The characters that become operators in the rewrite pass: those of the operator table, and X.
constexpr std::array<bool, 256> OperatorCharacters(bool withExactMarks) {
  std::array<bool, 256> table{};
  for (char c : kOperatorCodes)
    table[static_cast<unsigned char>(c)] = true;
  table[static_cast<unsigned char>('X')] = true;
  if (withExactMarks) {
    table[static_cast<unsigned char>(kExactBegin)] = true;
    table[static_cast<unsigned char>(kExactEnd)] = true;
  }
  return table;
}
constexpr std::array<bool, 256> kOperatorCharacter = OperatorCharacters(false);
// While precision is tracked the marks around database text are tokens of their own.
constexpr std::array<bool, 256> kSeparatedWhileTracking = OperatorCharacters(true);

bool IsExactMark(std::string_view token) {
  return token.size() == 1 && (token[0] == kExactBegin || token[0] == kExactEnd);
}

// The number formed by a token's leading characters (0 for an operator or a name), with a short
// way for the common plain decimal.
double TokenNumber(std::string_view token) {
  const char first = token.empty() ? ' ' : token.front();
  if (!((first >= '0' && first <= '9') || first == '.')) return 0;
  bool plain = true;
  bool point = false;
  for (char c : token) {
    if (c == '.') {
      if (point) plain = false;
      point = true;
    } else if (c < '0' || c > '9') {
      plain = false;
    }
  }
  double value = 0;
  if (plain && token != ".") {
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error == std::errc() && end == token.data() + token.size()) return value;
  }
  return NumberAtStart(token);
}

}  // namespace

// Turns function names and decimal exponents into one-character operators and puts blanks around
// every operator and every X, so that tokens are separated by blanks. The text is read from the
// left and written anew; function names blank out the letters after their first one ahead of
// the reading, and inserted text is never read again.
template <bool kTracking>
void Evaluator::RewritePass() {
  std::string& in = io_.ExpressionText;
  std::string& out = rewritten_;
  out.clear();
  const bool solving = io_.Mode == EvaluationMode::Solve;
  constexpr const std::array<bool, 256>& separated =
      kTracking ? kSeparatedWhileTracking : kOperatorCharacter;
  int openEquations = 0;
  for (std::size_t p = 0; p < in.size(); ++p) {
    char c = in[p];
    if (solving && c == '=') {
      // lhs = rhs is evaluated as ( lhs ) - ( rhs ); the "( " in front is put there at the end.
      out += " ) - ( ";
      ++openEquations;
      continue;
    }
    if (c == 'E' && !StartsWithAt(in, p, "EXP")) {
      // Every E that does not start EXP is an exponent marker: 1.5E-3 is 1.5 @ 10 ^ -3.
      out += " @ 10 ^ ";
      continue;
    }
    switch (c) {
      case 'L':
        if (StartsWithAt(in, p, "LOG")) {
          in[p + 1] = in[p + 2] = ' ';
        } else if (StartsWithAt(in, p, "LN")) {
          c = ' ';  // a blank and N remain
        }
        break;
      case 'P':
        if (StartsWithAt(in, p, "PH")) in[p + 1] = ' ';
        break;
      case 'E':
        in[p + 1] = in[p + 2] = ' ';  // EXP
        break;
      case 'S':
        if (StartsWithAt(in, p, "SQRT")) {
          in[p + 1] = in[p + 2] = in[p + 3] = ' ';
        } else if (StartsWithAt(in, p, "SQR")) {
          in[p + 1] = in[p + 2] = ' ';
        }
        break;
      default:
        break;
    }
    if (separated[static_cast<unsigned char>(c)]) {
      out += ' ';
      out += c;
      out += ' ';
    } else {
      out += c;
    }
  }
  if (openEquations > 0) {
    std::string opened;
    for (int i = 0; i < openEquations; ++i)
      opened += "( ";
    out.insert(0, opened);
  }
  for (; openEquations > 0; --openEquations)
    out += " )";
  in.swap(out);  // both buffers keep their capacity for the next evaluation
}

void Evaluator::ReadToken() {
  const std::string& t = io_.ExpressionText;
  while (readPosition_ < t.size() && t[readPosition_] == ' ')
    ++readPosition_;
  const std::size_t blank = t.find(' ', readPosition_);
  if (blank == std::string::npos) {
    currentToken_ = std::string_view(t).substr(readPosition_);
    readPosition_ = t.size();
  } else {
    currentToken_ = std::string_view(t).substr(readPosition_, blank - readPosition_);
    readPosition_ = blank;
    while (readPosition_ < t.size() && t[readPosition_] == ' ')
      ++readPosition_;
  }
  if (currentToken_ == "X") {
    tokenValue_ = io_.XValue;
    currentToken_ = "--";  // no operator: the token counts as a value
    if (Tracing()) TraceLine("value ", GeneralNumberText(tokenValue_));
  } else {
    tokenValue_ = TokenNumber(currentToken_);
    if (Tracing()) {
      TraceLine("parsing ", std::string(currentToken_) + " " + GeneralNumberText(tokenValue_));
    }
  }
  if (!std::isfinite(tokenValue_)) Raise(Fault::Overflow);
}

template <bool kTracking>
void Evaluator::RunTokenLoop() {
  while (TextRemains()) {
    if (Tracing()) {
      TraceLine("otype: ", std::string(lastTokenWasValue_ ? "V" : "O") +
                               " line:" + std::string(RemainingText()));
    }
    ReadToken();
    int code;
    if (!lastTokenWasValue_ && currentToken_ == "+") {
      code = kOpUnaryPlus;
    } else if (!lastTokenWasValue_ && currentToken_ == "-") {
      code = kOpUnaryMinus;
    } else {
      code = OperatorCodeOf(currentToken_);
    }
    operatorIndex_ = code;
    if (code == 0) {
      if constexpr (kTracking) {
        if (IsExactMark(currentToken_)) {
          if (currentToken_[0] == kExactBegin) {
            ++exactDepth_;
          } else if (exactDepth_ > 0) {
            --exactDepth_;
          }
          continue;
        }
      }
      HandleValue<kTracking>();
    } else if (code == kOpFactorial) {
      PushOperator(kOpFactorial);  // postfix: applied to the top value at once
      Operate<kTracking>();
    } else if (code == kOpClose && operatorTop_ > 1) {
      HandleClosingParenthesis<kTracking>();
    } else {
      HandleOperator<kTracking>(code);
    }
  }
}

template <bool kTracking>
void Evaluator::HandleValue() {
  const bool twoValuesInARow = lastTokenWasValue_;
  if (twoValuesInARow) {
    while (PrecedenceOf(kOpMultiply) <= TopPrecedence() && TopOperator() != kOpSentinel)
      Operate<kTracking>();
  }
  PushValue(tokenValue_);
  if constexpr (kTracking) precisionStack_[static_cast<std::size_t>(valueTop_)] = TokenPrecision();
  if (Tracing()) {
    TraceLine("num:", std::to_string(valueTop_) + " " + GeneralNumberText(tokenValue_));
  }
  // Pending prefix operators apply to the new value at once.
  while (TopClass() == '1')
    Operate<kTracking>();
  if (twoValuesInARow) {
    // Implied multiplication, pushed after its right operand; the next operator applies it.
    PushOperator(kOpMultiply);
    if (Tracing()) TraceLine("ops:", std::to_string(operatorTop_) + " implied *");
  }
  lastTokenWasValue_ = true;
}

template <bool kTracking>
void Evaluator::HandleClosingParenthesis() {
  while (TopOperator() != kOpOpen) {
    Operate<kTracking>();
    if (operatorTop_ == 1) readPosition_ = io_.ExpressionText.size();  // the rest is dropped
  }
  --operatorTop_;  // removes the opening parenthesis
  if (operatorTop_ < 0) Raise(Fault::UnmatchedClosing);
  // A function written before the parenthesis applies to its contents.
  while (TopClass() == '1')
    Operate<kTracking>();
  lastTokenWasValue_ = true;
}

template <bool kTracking>
void Evaluator::HandleOperator(int code) {
  const bool prefix = ClassOf(code) == '1';
  if (!prefix) {
    // Left associativity: every pending operator of the same or higher precedence goes first.
    while (PrecedenceOf(code) <= TopPrecedence() && TopOperator() != kOpSentinel &&
           code != kOpOpen) {
      Operate<kTracking>();
      lastTokenWasValue_ = true;
    }
    if (code != kOpOpen) {
      while (TopClass() == '1') {
        Operate<kTracking>();
        lastTokenWasValue_ = true;
      }
    }
  }
  if ((code == kOpOpen || prefix) && lastTokenWasValue_) {
    while (PrecedenceOf(kOpMultiply) <= TopPrecedence() && TopOperator() != kOpSentinel) {
      Operate<kTracking>();
      lastTokenWasValue_ = true;
    }
    PushOperator(kOpMultiply);
    if (Tracing()) TraceLine("ops:", std::to_string(operatorTop_) + " implied *");
  }
  if constexpr (kTracking) {
    // The exponent of ^ and of E notation may follow after a sign or a "(".
    exponentFollows_ =
        code == kOpPower || code == kOpDecimalExponent ||
        (exponentFollows_ && (code == kOpUnaryMinus || code == kOpUnaryPlus || code == kOpOpen));
  }
  PushOperator(code);
  if (Tracing()) TraceLine("ops:", std::to_string(operatorTop_) + " " + std::string(currentToken_));
  lastTokenWasValue_ = false;
}

template <bool kTracking>
void Evaluator::Finish() {
  while (operatorTop_ > 1)
    Operate<kTracking>();
  // Left-over values are multiplied together.
  while (valueTop_ > 1) {
    if (operatorTop_ < 0) Raise(Fault::StackBottom);
    operatorStack_[operatorTop_] = kOpMultiply;
    Operate<kTracking>();
  }
  if (io_.Mode == EvaluationMode::Direct) {
    io_.XValue = valueStack_[1];
    io_.EvaluationError = 0;
  } else {
    io_.EvaluationError = std::fabs(valueStack_[1]);
  }
}

Precision Evaluator::TokenPrecision() {
  const bool exponent = exponentFollows_;
  exponentFollows_ = false;
  if (currentToken_ == "--") {  // X
    // The unknown of an equation limits nothing; X in a calculation is the last result.
    if (io_.Mode == EvaluationMode::Solve || xFigures_ <= 0) return Precision::Exact();
    const Precision x = Precision::OfFigures(xFigures_, tokenValue_);
    NoteMeasured(x);
    return x;
  }
  // Numbers of the database, and the number of a memory that M recalls, are no measurements.
  const bool memoryNumber = operatorTop_ >= 0 && operatorTop_ < kStackSize &&
                            operatorStack_[static_cast<std::size_t>(operatorTop_)] == kOpMemory;
  if (exactDepth_ > 0 || memoryNumber) return Precision::Exact();
  // A whole number written as an exponent (2^3, the 3 of 1.5E-3) is a count.
  if (exponent && currentToken_.find('.') == std::string_view::npos) return Precision::Exact();
  const Precision written = Precision::OfWritten(currentToken_, tokenValue_);
  NoteMeasured(written);
  return written;
}

void Evaluator::NoteMeasured(Precision precision) {
  fewestFigures_ = std::min(fewestFigures_, precision.figures);
}

void Evaluator::PushValue(double value) {
  if (valueTop_ + 1 >= kStackSize) Raise(Fault::TooManyValues);
  valueStack_[++valueTop_] = value;
}

void Evaluator::PushOperator(int code) {
  if (operatorTop_ + 1 >= kStackSize) {
    Raise(Fault::TooManyOperators);
  }
  operatorStack_[++operatorTop_] = code;
}

int Evaluator::TopOperator() const {
  if (operatorTop_ < 0 || operatorTop_ >= kStackSize) {
    Raise(Fault::StackBottom);
  }
  return operatorStack_[operatorTop_];
}

char Evaluator::TopPrecedence() const {
  const int code = TopOperator();
  if (code < 1 || code > static_cast<int>(kOperatorCodes.size())) {
    Raise(Fault::StackBottom);
  }
  return PrecedenceOf(code);
}

char Evaluator::TopClass() const {
  const int code = TopOperator();
  if (code < 1 || code > static_cast<int>(kOperatorCodes.size())) {
    Raise(Fault::StackBottom);
  }
  return ClassOf(code);
}

void Evaluator::PopOperator() {
  operatorStack_[operatorTop_] = 0;
  --operatorTop_;
}

std::string_view Evaluator::RemainingText() const {
  return std::string_view(io_.ExpressionText).substr(readPosition_);
}

void Evaluator::DropConsumedText() {
  io_.ExpressionText.erase(0, std::min(readPosition_, io_.ExpressionText.size()));
  readPosition_ = 0;
}

void Evaluator::TraceLine(std::string_view label, std::string_view detail) const {
  std::string line = "#5,";
  line += label;
  line += detail;
  trace_.Trace->WriteLine(line);
}

}  // namespace torvane
