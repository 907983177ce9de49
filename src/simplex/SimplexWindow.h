#pragma once
// The Simplex Calculation window's logic: a one-dimensional simplex search for the X at which an
// equation's two sides are equal. It keeps two trial points, reflects the worse through the
// better, lets the step grow while that improves and halves it when it does not, in batches of
// 20 steps. Without the user (batch mode or Quick Simplex) it runs up to three batches on its
// own and is never shown.

#include <string>
#include <string_view>

#include "engine/CalculationState.h"
#include "forms/PlatformServices.h"

namespace torvane {

class Evaluator;
class SimplexWindowView;
struct Options;

class SimplexWindow : public ModalWindow {
 public:
  static constexpr int kBatchSize = 20;

  SimplexWindow(CalculationState& state, Evaluator& evaluator, SimplexWindowView& view,
                PlatformServices& platform, const Options& options)
      : state_(state), evaluator_(evaluator), view_(view), platform_(platform), options_(options) {}

  std::string_view WindowName() const override { return "FrmSimplex"; }

  // formulaText is shown; optionsText is what follows the equation after its first comma, where
  // "x0=" and "dx=" give the starting value and the initial step (letter case and blanks do not
  // matter).
  void Form_Load(std::string_view formulaText, std::string_view optionsText);
  void cmd_ok_Click();
  void RunSimplexBatch();
  // Closes the window; XValue and EvaluationError keep the values of the last batch.
  void cmd_save_Click();
  // XValue becomes NoValue (no result), then the window closes.
  void cmd_cancel_Click();
  // The window closed by other means than Save: taken as Cancel.
  void Form_Unload();
  void entry_x0_Change();
  void entry_xinit_Change();
  void entry_x0_KeyPress(int& keyAscii);
  void entry_xinit_KeyPress(int& keyAscii);

  bool Closed() const { return closed_; }
  // A batch ended with an evaluation failure (already reported).
  bool BatchFailed() const { return batchFailed_; }

 private:
  bool Unattended() const;
  void StartAfresh();
  void Evaluate();
  void SwapIfBetter();
  void ShowProgress();
  void FailBatch(const std::string& description);

  CalculationState& state_;
  Evaluator& evaluator_;
  SimplexWindowView& view_;
  PlatformServices& platform_;
  const Options& options_;

  int iteration_ = -1;  // steps done in this batch; -1 asks for a fresh start
  // A point not yet evaluated has the worst error there is, so that after a failed start it
  // never passes for a solution with error 0.
  double x1_ = 0, e1_ = kNoValue;  // the worse point and its error
  double x2_ = 0, e2_ = kNoValue;  // the better point and its error
  double lastBatchError_ = kNoValue;
  bool batchFailed_ = false;
  bool saved_ = false;
  bool closed_ = false;
};

}  // namespace torvane
