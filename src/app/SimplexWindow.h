#pragma once
// The Simplex Calculation window's logic, for a person who runs the search: it shows the
// equation, takes the starting value and the initial step, and runs the search in batches with
// Go and Continue. (Without a person the equation is solved by SolveUnattended.)

#include <optional>
#include <string>
#include <string_view>

#include "calculation/EquationSolver.h"
#include "engine/CalculationFailure.h"
#include "forms/PlatformServices.h"
#include "forms/SimplexWindowEvents.h"
#include "simplex/SimplexSearch.h"

namespace torvane {

class SimplexWindowView;

// The parts of the calculation the window works with.
struct SimplexParts {
  EvaluationIO& io;
  const TraceSettings& trace;
  Evaluator& evaluator;
  CalculationDialogs* dialogs;  // where a failed batch is reported
};

class SimplexWindow : public ModalWindow, public SimplexWindowEvents {
 public:
  static constexpr int kBatchSize = SimplexSearch::kBatchSize;

  // What the OK button stands for; its caption says it.
  enum class OkState { Go, Stop, Continue };
  static std::string_view CaptionOf(OkState state);

  SimplexWindow(const SimplexParts& parts, SimplexWindowView& view)
      : p_(parts), view_(view), search_(parts.io, parts.trace, parts.evaluator) {}

  std::string_view WindowName() const override { return "FrmSimplex"; }

  // formulaText is shown; optionsText is what follows the equation after its first comma, where
  // "x0=" and "dx=" give the starting value and the initial step (letter case and blanks do not
  // matter).
  void Open(std::string_view formulaText, std::string_view optionsText);
  void OnGo() override;
  void RunSimplexBatch();
  // Closes the window; XValue and EvaluationError keep the values of the last batch.
  void OnSave() override;
  // XValue becomes NoValue (no result), then the window closes.
  void OnCancel() override;
  // The window closed by other means than Save: taken as Cancel.
  void OnClosed() override;
  void OnStartChanged() override;
  void OnStepChanged() override;
  void OnStartKey(int& keyAscii) override;
  void OnStepKey(int& keyAscii) override;

  OkState State() const { return state_; }
  bool Closed() const { return closed_; }
  // The last batch ended with an evaluation failure, already reported.
  bool BatchFailed() const { return batchFailed_; }

 private:
  void SetState(OkState state);
  void ShowProgress(double x, double error, double step);
  void FailBatch(const CalculationFailure& failure);

  SimplexParts p_;
  SimplexWindowView& view_;
  SimplexSearch search_;
  OkState state_ = OkState::Go;
  bool batchFailed_ = false;
  bool lastBatchConverged_ = false;
  bool saved_ = false;
  bool closed_ = false;
};

}  // namespace torvane
