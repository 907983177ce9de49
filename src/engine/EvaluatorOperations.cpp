// Evaluator::Operate: the arithmetic of one evaluation step. A failure inside a step that has a
// name carries that name ("divide error"), which is what the user is shown for it.

#include <cmath>
#include <string>

#include "engine/CalculationFailure.h"
#include "engine/DebugSink.h"
#include "engine/Evaluator.h"
#include "engine/MessageTexts.h"
#include "engine/NumberText.h"
#include "engine/OperatorTable.h"

namespace torvane {
namespace {

// Replaces an argument outside a function's domain in solve mode, so that the root search can go
// on across a singularity.
constexpr double kSolveSubstitute = 1E-25;
// Every non-zero difference smaller than the simplex step shrinks the step to this part of it.
constexpr double kStepDivisor = 97;

bool IsWhole(double x) {
  return std::isfinite(x) && x == std::floor(x);
}

// The name of the step of an operator; the other steps have none.
constexpr std::string_view StepName(int code) {
  switch (code) {
    case kOpAdd:
    case kOpSubtract:
    case kOpMultiply:
      return text::kOverflowError;
    case kOpDivide:
      return text::kDivideError;
    case kOpPower:
    case kOpExp:
      return text::kExponentiationError;
    case kOpLog:
    case kOpLn:
    case kOpPh:
      return text::kLogError;
    case kOpSqrt:
      return text::kSquareRootError;
    case kOpFactorial:
      return text::kFactorialError;
    default:
      return {};
  }
}

bool IsBinaryCode(int code) {
  return code == kOpAdd || code == kOpSubtract || code == kOpMultiply || code == kOpDivide ||
         code == kOpDecimalExponent || code == kOpPower;
}

double Logarithm(double x) {
  if (!(x > 0)) Raise(Fault::InvalidArgument);
  return std::log(x);
}

double Power(double base, double exponent) {
  if (base < 0 && !IsWhole(exponent)) Raise(Fault::InvalidArgument);
  if (base == 0 && exponent < 0) Raise(Fault::DivisionByZero);
  return RequireFinite(std::pow(base, exponent));
}

}  // namespace

template <bool kTracking>
void Evaluator::Operate() {
  const int code = TopOperator();
  operatorIndex_ = code;
  if (Tracing()) {
    std::string detail;
    if (valueTop_ > 1) detail += GeneralNumberText(valueStack_[valueTop_ - 1]) + " ";
    if (code >= 1 && code <= static_cast<int>(kOperatorCodes.size())) detail += CharacterOf(code);
    if (valueTop_ > 0) detail += " " + GeneralNumberText(valueStack_[valueTop_]);
    detail += " ";
    detail += RemainingText();
    TraceLine("operate:", detail);
  }
  const bool binary = valueTop_ > 1 && IsBinaryCode(code);
  // A binary operator short of a value works on one value: it is that step which is named.
  const std::string_view step = StepName(code);
  try {
    if (binary) {
      OperateOnTwoValues<kTracking>(code);
    } else {
      OperateOnOneValue<kTracking>(code);
    }
  } catch (const std::exception& fault) {
    if (step.empty()) throw;
    CalculationFailure failure = FailureOf(fault);
    failure.SetStep(step);
    throw failure;
  }
}

template <bool kTracking>
void Evaluator::OperateOnTwoValues(int code) {
  PopOperator();
  const double a = valueStack_[valueTop_ - 1];
  double b = valueStack_[valueTop_];
  double result = 0;
  switch (code) {
    case kOpAdd:
      result = RequireFinite(a + b);
      break;
    case kOpSubtract: {
      result = RequireFinite(a - b);
      const double size = std::fabs(result);
      if (io_.SimplexStep > size && result != 0) io_.SimplexStep = size / kStepDivisor;
      break;
    }
    case kOpMultiply:
    case kOpDecimalExponent:
      result = RequireFinite(a * b);
      break;
    case kOpDivide:
      if (io_.Mode == EvaluationMode::Solve && b == 0) b = kSolveSubstitute;
      if (b == 0) Raise(Fault::DivisionByZero);
      result = RequireFinite(a / b);
      break;
    case kOpPower:
      result = Power(a, b);
      break;
    default:
      break;
  }
  if constexpr (kTracking) {
    precisionStack_[static_cast<std::size_t>(valueTop_ - 1)] = TwoValuePrecision(code, a, result);
  }
  valueStack_[valueTop_ - 1] = result;
  --valueTop_;
}

Precision Evaluator::TwoValuePrecision(int code, double a, double result) const {
  const Precision left = precisionStack_[valueTop_ - 1];
  const Precision right = precisionStack_[valueTop_];
  switch (code) {
    case kOpAdd:
    case kOpSubtract:
      return SumPrecision(left, right, result);
    case kOpPower:
      return PowerPrecision(left, a, right, result);
    default:
      return ProductPrecision(left, right, result);  // *, / and the decimal exponent
  }
}

template <bool kTracking>
void Evaluator::OperateOnOneValue(int code) {
  PopOperator();
  // With an empty value stack the step works on slot 0.
  double& x = valueStack_[valueTop_];
  const double argument = x;
  const bool solving = io_.Mode == EvaluationMode::Solve;
  static const double kLn10 = std::log(10.0);
  switch (code) {
    case kOpPh:
      if (solving && x <= 0) x = kSolveSubstitute;
      x = -Logarithm(x) / kLn10;
      break;
    case kOpLog:
      if (solving && x <= 0) x = kSolveSubstitute;
      x = Logarithm(x) / kLn10;
      break;
    case kOpLn:
      if (solving && x <= 0) x = kSolveSubstitute;
      x = Logarithm(x);
      break;
    case kOpExp:
      x = RequireFinite(std::exp(x));
      break;
    case kOpSqrt:
      if (solving && x < 0) x = kSolveSubstitute;
      if (x < 0) Raise(Fault::InvalidArgument);
      x = std::sqrt(x);
      break;
    case kOpMemory: {
      const double number = std::floor(x);
      if (!(number >= 0 && number <= kMaxMemories)) Raise(Fault::MemoryOutOfRange);
      const int n = static_cast<int>(number);
      // Slot 0 reads 0: preparation refers to it for a request that gave no memory.
      if (n != 0 && !memories_.Holds(n)) Raise(Fault::MemoryDoesNotExist, std::to_string(n));
      x = memories_.Value(n);
      break;
    }
    case kOpUnaryMinus:
      x = -x;
      break;
    case kOpFactorial:
      x = Factorial(x);
      break;
    default:
      break;  // "(", "=", "%", the sentinel, and a binary operator short of a value
  }
  if constexpr (kTracking) FollowOneValuePrecision(code, argument, x);
}

void Evaluator::FollowOneValuePrecision(int code, double argument, double result) {
  Precision& precision = precisionStack_[static_cast<std::size_t>(valueTop_)];
  switch (code) {
    case kOpLog:
    case kOpLn:
    case kOpPh:
      precision = LogarithmPrecision(precision, result);
      break;
    case kOpExp:
      precision = ExponentialPrecision(precision, result);
      break;
    case kOpSqrt:
      precision = RootPrecision(precision, result);
      break;
    case kOpMemory: {
      // A memory counts with the figures it was shown with (none: exact).
      const int figures = memories_.Figures(static_cast<int>(std::floor(argument)));
      precision = figures == 0 ? Precision::Exact() : Precision::OfFigures(figures, result);
      if (!precision.IsExact()) NoteMeasured(precision);
      break;
    }
    case kOpFactorial:
      precision = Precision::Exact();  // n! counts arrangements
      break;
    default:
      break;  // a sign keeps the precision; the others do no arithmetic
  }
}

// x! multiplied down from x - 1 to 2; a negative whole number is returned unchanged. The product
// is checked at every factor, so a huge argument fails at the first overflow instead of running
// through all its factors.
double Evaluator::Factorial(double x) const {
  if (!IsWhole(x)) Raise(Fault::InvalidArgument);
  if (x == 0) x = 1;
  for (double factor = x - 1; factor >= 2; factor -= 1) {
    x *= factor;
    if (!std::isfinite(x)) Raise(Fault::Overflow);
  }
  return x;
}

// The token loop in Evaluator.cpp uses both.
template void Evaluator::Operate<false>();
template void Evaluator::Operate<true>();

}  // namespace torvane
