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
  void SetFirstValue(double value) { valueStack_[1] = value; }

  // Forgets what earlier evaluations left on the stacks, as in a freshly started program.
  void ClearStacks() {
    valueStack_.fill(0);
    operatorStack_.fill(0);
    valueTop_ = 0;
    operatorTop_ = 0;
  }

 private:
  void Prepare();
  void RewritePass();
  void RunTokenLoop();
  void Finish();

  bool TextRemains() const { return readPosition_ < io_.ExpressionText.size(); }
  void ReadToken();
  void HandleValue();
  void HandleClosingParenthesis();
  void HandleOperator(int code);

  // The arithmetic of one step (the operator on top of the operator stack).
  void Operate();
  void OperateOnTwoValues(int code);
  void OperateOnOneValue(int code);
  double Factorial(double x) const;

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
};

}  // namespace torvane
