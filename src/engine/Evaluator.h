#pragma once
// The expression evaluator: an operator-precedence parser over a value stack and an operator
// stack, driven by the three operator tables. It reads its input from and writes its results to
// the shared EvaluationIO; the stacks are its own and persist between evaluations (the first
// value slot keeps the last result, so "()" returns it).

#include <array>
#include <string>
#include <string_view>

#include "engine/EvaluationIO.h"
#include "engine/MemoryRegisters.h"
#include "engine/Precision.h"
#include "engine/TraceSettings.h"

namespace torvane {

class Evaluator {
 public:
  static constexpr int kStackSize = 51;  // slots 0 to 50

  Evaluator(EvaluationIO& io, const TraceSettings& trace, const MemoryRegisters& memories)
      : io_(io), trace_(trace), memories_(memories) {}

  // Evaluates ExpressionInput in Mode. Direct mode: the result goes to XValue and
  // EvaluationError becomes 0. Solve mode: EvaluationError becomes the absolute value and XValue
  // is left as it was. Throws CalculationFailure, naming the failing step when it has a name.
  void EvaluateExpression();

  // Slot 1 of the value stack: the final value of the last evaluation. The driver writes a molar
  // mass into it directly.
  double FirstValue() const { return valueStack_[1]; }
  void SetFirstValue(double value) {
    valueStack_[1] = value;
    precisionStack_[1] = Precision::Exact();
  }

  // Whether every value carries its precision (results that show the digits of their input).
  // Off, the evaluator does no work for it.
  void TrackPrecision(bool on) { tracking_ = on; }
  // The significant figures X counts with in a direct evaluation (0: exact).
  void SetXFigures(int figures) { xFigures_ = figures; }
  bool TracksPrecision() const { return tracking_; }
  // The precision of the final value of the last evaluation.
  Precision FirstPrecision() const { return precisionStack_[1]; }
  // The fewest significant figures of the measured numbers read since ForgetFewestFigures,
  // Precision::kExact when there was none: the figures of an equation's solution.
  int FewestFigures() const { return fewestFigures_; }
  void ForgetFewestFigures() { fewestFigures_ = Precision::kExact; }

  // Forgets what earlier evaluations left on the stacks, as in a freshly started program.
  void ClearStacks() {
    valueStack_.fill(0);
    precisionStack_.fill(Precision::Exact());
    operatorStack_.fill(0);
    valueTop_ = 0;
    operatorTop_ = 0;
  }

 private:
  // kTracking: whether each value carries its precision. The passes are templates so that
  // without it they are the plain evaluator.
  void Prepare();
  template <bool kTracking>
  void RewritePass();
  template <bool kTracking>
  void RunTokenLoop();
  template <bool kTracking>
  void Finish();

  bool TextRemains() const { return readPosition_ < io_.ExpressionText.size(); }
  void ReadToken();
  template <bool kTracking>
  void HandleValue();
  template <bool kTracking>
  void HandleClosingParenthesis();
  template <bool kTracking>
  void HandleOperator(int code);

  // The arithmetic of one step (the operator on top of the operator stack).
  template <bool kTracking>
  void Operate();
  template <bool kTracking>
  void OperateOnTwoValues(int code);
  template <bool kTracking>
  void OperateOnOneValue(int code);
  double Factorial(double x) const;

  // The precision of the value token just read, and of the results of the operations.
  Precision TokenPrecision();
  void NoteMeasured(Precision precision);
  Precision TwoValuePrecision(int code, double a, double result) const;
  void FollowOneValuePrecision(int code, double argument, double result);

  void PushValue(double value);
  void PushOperator(int code);
  int TopOperator() const;
  char TopPrecedence() const;
  char TopClass() const;
  void PopOperator();

  std::string_view RemainingText() const;
  void DropConsumedText();
  void TraceLine(std::string_view label, std::string_view detail) const;
  bool Tracing() const { return trace_.Tracing(); }

  EvaluationIO& io_;
  const TraceSettings& trace_;
  const MemoryRegisters& memories_;

  std::array<double, kStackSize> valueStack_{};
  std::array<Precision, kStackSize> precisionStack_{};  // beside each value, while tracking
  int valueTop_ = 0;
  std::array<int, kStackSize> operatorStack_{};
  int operatorTop_ = 0;
  bool lastTokenWasValue_ = false;  // "V" after a value or ")", "O" after an operator
  std::string_view currentToken_;
  double tokenValue_ = 0;
  int operatorIndex_ = 0;
  // ExpressionText is consumed from the left; the consumed part is dropped when the evaluation
  // ends, so no text is moved while tokens are read.
  std::size_t readPosition_ = 0;
  std::string rewritten_;  // the rewrite pass's output buffer, kept for its capacity

  bool tracking_ = false;
  int xFigures_ = 0;
  bool exponentFollows_ = false;  // after ^ or @: a whole number read now is exact
  int exactDepth_ = 0;            // inside database text (kExactBegin ... kExactEnd)
  int fewestFigures_ = Precision::kExact;
};

}  // namespace torvane
