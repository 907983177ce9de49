// The evaluator against a small recursive-descent evaluator of its own, on random well-formed
// arithmetic: both give the same value (to 1E-12, relative) or both fail with the same message.
//
// The forms generated are exactly those whose meaning the reference models:
// - numbers (digits with an optional decimal point), + - * / ^ left-associative with the usual
//   precedence, parentheses, blanks between tokens;
// - a sign where a value is expected binds to the next operand only, tighter than ^ (3*-2^2 is
//   12), while a sign at the very start subtracts from 0 (-2^2 is -4);
// - LOG, LN, EXP, SQRT, SQR and PH, in any letter case, applied to a parenthesised expression or
//   to the number written right after them only (LOG 100 + 5 is 7);
// - E notation mEk (k a whole number, maybe signed) only as an operand of + - * / (2E3 stands for
//   2 times 10^3, and since @ ranks below ^, 2E3^2 would be 2 times (10^3)^2).
// Left out: E notation next to ^ or after a function name (the function then takes the mantissa
// only), implied multiplication (2(3), 3 4), factorial, memories, X, %, =, unbalanced or empty
// parentheses and dangling operators: each has its own cases in EvaluatorTest.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/CalculationFailure.h"
#include "engine/Evaluator.h"

namespace torvane {
namespace {

// The outcome of one evaluation: a value, or the message of the failing step.
struct Outcome {
  bool failed = false;
  double value = 0;
  std::string message;
};

// Thrown by the reference when a step fails.
struct ReferenceFailure {
  std::string message;
};

// The reference: recursive descent over the generated forms, each step checked as the
// arithmetic promises (no infinity, no division by zero, no logarithm or root outside its
// domain, no power without a real value).
class Reference {
 public:
  explicit Reference(std::string_view text) : text_(text) {}

  Outcome Evaluate() {
    SkipBlanks();
    try {
      double value;
      if (Peek() == '+' || Peek() == '-') {
        value = 0;  // a leading sign adds to or subtracts from zero
        value = SumAfter(value);
      } else {
        value = Sum();
      }
      SkipBlanks();
      if (at_ != text_.size()) ADD_FAILURE() << "reference stopped early in " << text_;
      return {false, value, ""};
    } catch (const ReferenceFailure& failure) {
      return {true, 0, failure.message};
    }
  }

 private:
  static double Checked(double value, const char* message) {
    if (!std::isfinite(value)) throw ReferenceFailure{message};
    return value;
  }

  char Peek() {
    SkipBlanks();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ')
      ++at_;
  }
  void Expect(char c) {
    if (Peek() != c) ADD_FAILURE() << "reference expected " << c << " in " << text_;
    ++at_;
  }

  double Sum() { return SumAfter(Product()); }
  double SumAfter(double left) {
    for (char op = Peek(); op == '+' || op == '-'; op = Peek()) {
      ++at_;
      const double right = Product();
      left = Checked(op == '+' ? left + right : left - right, "overflow error");
    }
    return left;
  }

  double Product() {
    double left = ProductOperand();
    for (char op = Peek(); op == '*' || op == '/'; op = Peek()) {
      ++at_;
      const double right = ProductOperand();
      if (op == '*') {
        left = Checked(left * right, "overflow error");
      } else {
        if (right == 0) throw ReferenceFailure{"divide error"};
        left = Checked(left / right, "divide error");
      }
    }
    return left;
  }

  // An operand of * and /: a number in E notation (only here) or a chain of powers.
  double ProductOperand() {
    const std::size_t start = at_;
    double sign = 1;
    while (Peek() == '-' || Peek() == '+') {
      if (text_[at_] == '-') sign = -sign;
      ++at_;
    }
    if (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.') {
      const std::size_t numberStart = at_;
      const double mantissa = Number();
      if (at_ < text_.size() && (text_[at_] == 'E' || text_[at_] == 'e')) {
        ++at_;
        const double exponent = WholeNumber();
        const double power = Checked(std::pow(10.0, exponent), "exponentiation error");
        return Checked(sign * mantissa * power, "");
      }
      at_ = numberStart;
    }
    at_ = start;
    return Power();
  }

  double Power() {
    double base = Signed();
    while (Peek() == '^') {
      ++at_;
      const double exponent = Signed();
      if (base < 0 && exponent != std::floor(exponent)) {
        throw ReferenceFailure{"exponentiation error"};
      }
      if (base == 0 && exponent < 0) throw ReferenceFailure{"exponentiation error"};
      base = Checked(std::pow(base, exponent), "exponentiation error");
    }
    return base;
  }

  // A sign binds to the next operand only.
  double Signed() {
    const char c = Peek();
    if (c == '-') {
      ++at_;
      return -Signed();
    }
    if (c == '+') {
      ++at_;
      return Signed();
    }
    return Primary();
  }

  double Primary() {
    const char c = Peek();
    if (c == '(') {
      ++at_;
      const double value = Sum();
      Expect(')');
      return value;
    }
    if (std::isalpha(static_cast<unsigned char>(c))) return Function();
    return Number();
  }

  double Function() {
    std::string name;
    while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_]))) {
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++])));
    }
    // The argument: a parenthesised expression, another function, or the next number only.
    double x;
    if (Peek() == '(') {
      x = Primary();
    } else if (std::isalpha(static_cast<unsigned char>(Peek()))) {
      x = Function();
    } else {
      x = Number();
    }
    const double ln10 = std::log(10.0);
    if (name == "LOG" || name == "LN" || name == "PH") {
      if (!(x > 0)) throw ReferenceFailure{"log error"};
      const double ln = std::log(x);
      return name == "LN" ? ln : (name == "LOG" ? ln / ln10 : -ln / ln10);
    }
    if (name == "EXP") return Checked(std::exp(x), "exponentiation error");
    if (name == "SQRT" || name == "SQR") {
      if (x < 0) throw ReferenceFailure{"square root error"};
      return std::sqrt(x);
    }
    ADD_FAILURE() << "unknown function " << name << " in " << text_;
    return 0;
  }

  double Number() {
    SkipBlanks();
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
      ++at_;
    }
    if (at_ == start) ADD_FAILURE() << "reference expected a number in " << text_;
    return std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
  }

  double WholeNumber() {
    double sign = 1;
    if (text_[at_] == '-' || text_[at_] == '+') sign = text_[at_++] == '-' ? -1 : 1;
    return sign * Number();
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// Random texts of the forms the reference models.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string Expression() {
    std::string text;
    if (Chance(8)) text += Chance(2) ? "-" : "+";  // the sign at the very start
    text += Sum(0);
    return text;
  }

 private:
  bool Chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  std::string Blank() { return Chance(3) ? " " : ""; }

  std::string Sum(int depth) {
    std::string text = Product(depth);
    while (depth < 3 && Chance(3))
      text += Blank() + (Chance(2) ? "+" : "-") + Blank() + Product(depth);
    return text;
  }

  std::string Product(int depth) {
    std::string text = ProductOperand(depth);
    while (depth < 3 && Chance(3)) {
      text += Blank() + (Chance(2) ? "*" : "/") + Blank() + ProductOperand(depth);
    }
    return text;
  }

  std::string ProductOperand(int depth) {
    if (Chance(6)) return Signs() + ENumber();
    return Power(depth);
  }

  std::string Power(int depth) {
    std::string text = Signed(depth);
    while (depth < 3 && Chance(4)) {
      // Mostly small exponents, so that not every power overflows.
      const std::string exponent =
          Chance(4) ? Signed(depth) : Signs() + std::to_string(Pick(4)) + (Chance(4) ? ".5" : "");
      text += Blank() + "^" + Blank() + exponent;
    }
    return text;
  }

  std::string Signs() {
    std::string signs;
    while (Chance(6))
      signs += Chance(3) ? "+" : "-";
    return signs;
  }

  std::string Signed(int depth) { return Signs() + Primary(depth); }

  std::string Primary(int depth) {
    const int kind = depth >= 2 ? 0 : Pick(6);
    if (kind <= 2) return PlainNumber();
    if (kind == 3) return "(" + Blank() + Sum(depth + 1) + Blank() + ")";
    return Function(depth);
  }

  std::string Function(int depth) {
    static constexpr const char* kNames[] = {"LOG", "LN", "EXP", "SQRT", "SQR", "PH"};
    std::string name = kNames[Pick(6)];
    for (char& c : name) {
      if (Chance(4)) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const int argument = depth >= 2 ? 0 : Pick(5);
    if (argument == 0) return name + Blank() + PlainNumber();
    if (argument == 1) return name + " " + Function(depth + 1);
    return name + Blank() + "(" + Sum(depth + 1) + ")";
  }

  std::string PlainNumber() {
    static constexpr const char* kSpecial[] = {"0",   "1",    "2",     "10",  "0.5", ".5",  "3.",
                                               "100", "1000", "0.001", "709", "710", "300", "171"};
    if (Chance(3)) return kSpecial[Pick(14)];
    std::string digits = std::to_string(std::uniform_int_distribution<int>(0, 999)(random_));
    if (Chance(2))
      digits += "." + std::to_string(std::uniform_int_distribution<int>(0, 99)(random_));
    return digits;
  }

  std::string ENumber() {
    // Mostly moderate powers of ten; now and then one that overflows or underflows.
    const int largest = Chance(8) ? 330 : 30;
    std::string exponent = std::to_string(std::uniform_int_distribution<int>(0, largest)(random_));
    if (Chance(2)) exponent = (Chance(3) ? "+" : "-") + exponent;
    return PlainNumber() + (Chance(2) ? "E" : "e") + exponent;
  }

  std::mt19937 random_;
};

class EvaluatorDifferentialTest : public testing::Test {
 protected:
  EvaluatorDifferentialTest() : evaluator(io, trace, memories) {}

  Outcome Evaluate(const std::string& expression) {
    io.Mode = EvaluationMode::Direct;
    io.ExpressionInput = expression;
    io.XValue = 0;
    try {
      evaluator.EvaluateExpression();
    } catch (const CalculationFailure& failure) {
      return {true, 0, failure.Step()};
    }
    return {false, io.XValue, ""};
  }

  EvaluationIO io;
  TraceSettings trace;
  MemoryRegisters memories{};
  Evaluator evaluator;
};

bool Close(double a, double b) {
  if (a == b) return true;
  return std::fabs(a - b) <= 1E-12 * std::max(std::fabs(a), std::fabs(b));
}

TEST_F(EvaluatorDifferentialTest, AgreesWithTheReferenceOnRandomArithmetic) {
  Generator generator(20241222);
  int failures = 0;
  int disagreements = 0;
  for (int i = 0; i < 100000 && disagreements < 10; ++i) {
    const std::string expression = generator.Expression();
    const Outcome expected = Reference(expression).Evaluate();
    const Outcome actual = Evaluate(expression);
    failures += expected.failed;

    const bool agree = expected.failed ? actual.failed && actual.message == expected.message
                                       : !actual.failed && Close(actual.value, expected.value);
    if (!agree) {
      ++disagreements;
      ADD_FAILURE() << expression << "\n  reference: "
                    << (expected.failed ? "fails with \"" + expected.message + "\""
                                        : std::to_string(expected.value))
                    << "\n  evaluator: "
                    << (actual.failed ? "fails with \"" + actual.message + "\""
                                      : std::to_string(actual.value));
    }
  }
  // Both kinds of outcome are well represented.
  EXPECT_GT(failures, 10000);
  EXPECT_LT(failures, 60000);
}

// The reference itself, on the quirks it must model.
TEST(EvaluatorDifferentialReference, ModelsTheQuirks) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"2^3^2", 64},   {"-2^2", -4},           {"3*-2^2", 12},   {"LOG 100 + 5", 7},
               {"LOG 10^2", 1}, {"2E3", 2000},          {"6/2E3", 0.003}, {"8-3-2", 3},
               {"8/4/2", 1},    {"sqrt(16)+exp(0)", 5}, {"2--3", 5},      {"-LOG(100)", -2}};
  for (const auto& c : cases) {
    const Outcome outcome = Reference(c.text).Evaluate();
    EXPECT_FALSE(outcome.failed) << c.text;
    EXPECT_TRUE(Close(outcome.value, c.value)) << c.text << " gave " << outcome.value;
  }
}

}  // namespace
}  // namespace torvane
