#pragma once
// What a calculation keeps from one entry line to the next: the memories, X and the result last
// shown, the digits setting, the trace switch, how the line is run, and the evaluator's stacks.
// The window keeps one for the person at it; every request of the link gets a fresh one, so no
// request sees or changes another's.
//
//   CalculatorState state;
//   RunResult result = calculator.Run("MW(H2O); X*2", state);
//   state.memories.MemoryCount();  // 2

#include <string>

#include "calculation/Memories.h"
#include "calculation/SignificantDigits.h"
#include "calculation/StatementState.h"
#include "engine/EvaluationIO.h"
#include "engine/Evaluator.h"
#include "engine/NumberText.h"
#include "engine/RunFlags.h"
#include "engine/TraceSettings.h"

namespace torvane {

// The last stored result as the window shows it. The X a direct evaluation starts from is read
// back from that text, so it has the 15 significant digits the person sees, not the double that
// produced it: 2/3 shown as 0.666666666666667 goes on as exactly that.
class ShownResult {
 public:
  // figures: the significant figures X then counts with where results show the digits of their
  // input, 0 when it is exact.
  void Show(double x, double error, int figures = 0) {
    xText_ = GeneralNumberText(x);
    errorText_ = GeneralNumberText(error);
    visible_ = true;
    figures_ = figures;
  }
  // X alone, as a request of the link sets it; the labels' visibility is left as it is.
  void ShowX(double x) {
    xText_ = GeneralNumberText(x);
    figures_ = 0;
  }

  // The X of the next direct evaluation: the number the text shows, 0 before any result.
  double X() const { return NumberAtStart(xText_); }
  const std::string& XText() const { return xText_; }
  const std::string& ErrorText() const { return errorText_; }
  bool Visible() const { return visible_; }
  int Figures() const { return figures_; }

 private:
  std::string xText_;
  std::string errorText_;
  bool visible_ = false;
  int figures_ = 0;
};

struct CalculatorState {
  CalculatorState() = default;
  CalculatorState(const CalculatorState&) = delete;
  CalculatorState& operator=(const CalculatorState&) = delete;

  EvaluationIO io;
  StatementState statement;  // the statement in hand; CalculationDigits is read after a run
  RunFlags flags;
  TraceSettings trace;
  SignificantDigits digits;
  Memories memories;
  ShownResult shown;
  // Its stacks persist between evaluations: the first value slot keeps the last result.
  Evaluator evaluator{io, trace, memories.Values()};
};

}  // namespace torvane
