/*
 * Runs a simplex search in batches for a person and leaves the result in the shared evaluation
 * values, where kNoValue stands for no result. Open fills the boxes; each press of the button then
 * runs one batch, afresh from the boxes after Go or onward from where the search stands after
 * Continue. Saving keeps the XValue of the last batch, while cancelling or closing the window
 * otherwise overwrites it.
 */
#include "app/SimplexWindow.h"

#include <cmath>
#include <string>

#include "calculation/CalculationDialogs.h"
#include "engine/DebugSink.h"
#include "engine/NumberText.h"
#include "forms/KeyCodes.h"
#include "forms/SimplexWindowView.h"
#include "simplex/UnattendedSolve.h"

namespace torvane {

std::string_view SimplexWindow::CaptionOf(OkState state) {
  switch (state) {
    case OkState::Go:
      return "Go";
    case OkState::Stop:
      return "Stop";
    case OkState::Continue:
      return "Continue";
  }
  return "";
}

void SimplexWindow::SetState(OkState state) {
  state_ = state;
  view_.goButton().SetCaption(CaptionOf(state));
}

void SimplexWindow::Open(std::string_view formulaText, std::string_view optionsText) {
  view_.equationLabel().SetCaption(formulaText);
  view_.xLabel().SetCaption("");
  view_.stepLabel().SetCaption("");
  view_.errorLabel().SetCaption("");
  view_.startBox().SetText("0");
  view_.stepBox().SetText("");
  const SearchOptions options = SearchOptionsOf(optionsText);
  if (options.x0) view_.startBox().SetText(GeneralNumberText(*options.x0));
  // A step of 0 counts as none given: with x0 = 2 and dx = 0 the start box shows 2 and the step
  // box stays empty.
  if (options.step && *options.step != 0) {
    view_.stepBox().SetText(GeneralNumberText(*options.step));
  }
  SetState(OkState::Go);
}

void SimplexWindow::OnGo() {
  Button& ok = view_.goButton();
  // Hidden while the batch runs, the button loses the focus to the next one, Cancel: it takes
  // it back afterwards, or the next Enter would throw the result away.
  const bool okHadFocus = view_.FocusedControl() == &ok;
  if (state_ == OkState::Go) {
    SetState(OkState::Stop);
    ok.SetVisible(false);
    search_.RequestFreshStart();
  } else if (state_ == OkState::Continue) {
    ok.SetVisible(false);
    SetState(OkState::Stop);
  } else {
    // Stop is the state while a batch runs, so a press arriving then must not start a second one.
    return;
  }
  RunSimplexBatch();
  SetState(OkState::Continue);
  ok.SetVisible(true);
  const Control* focused = view_.FocusedControl();
  const bool onSaveAtTheEnd = lastBatchConverged_ && focused == &view_.saveButton();
  // After convergence the focus stays on Save, where RunSimplexBatch put it, so that Enter can
  // save. Otherwise the button takes it back if it had it before, or if no command button has it
  // now.
  if (focused == nullptr || !focused->IsCommandButton() || (okHadFocus && !onSaveAtTheEnd)) {
    ok.SetFocus();
  }
}

void SimplexWindow::ShowProgress(double x, double error, double step) {
  view_.xLabel().SetCaption("x =" + GeneralNumberText(x));
  view_.errorLabel().SetCaption("error =" + GeneralNumberText(error));
  view_.stepLabel().SetCaption("step =" + GeneralNumberText(step));
}

void SimplexWindow::RunSimplexBatch() {
  batchFailed_ = false;
  lastBatchConverged_ = false;
  if (search_.StartsAfresh()) {
    search_.SetStart(NumberAtStart(view_.startBox().Text()), NumberAtStart(view_.stepBox().Text()));
    view_.xLabel().SetCaption("");
    view_.errorLabel().SetCaption("");
    view_.stepLabel().SetCaption("");
  }
  const SimplexSearch::BatchOutcome outcome = search_.RunBatch(
      [this](double x, double error, double step) { ShowProgress(x, error, step); });
  if (outcome.failure) {
    FailBatch(*outcome.failure);
    return;
  }
  lastBatchConverged_ = outcome.converged;
  if (outcome.converged) view_.saveButton().SetFocus();
}

// The batch ends, the failure reported at once; the result so far is the better point, not the
// trial value that failed (none when no point was evaluated yet).
void SimplexWindow::FailBatch(const CalculationFailure& failure) {
  batchFailed_ = true;
  if (!p_.trace.LogFileName.empty() && p_.trace.Trace != nullptr) {
    p_.trace.Trace->WriteLine("#5,error " + failure.Text());
  }
  if (p_.dialogs != nullptr) p_.dialogs->ShowMessage(failure.Report(), MessageIcon::Exclamation);
  const double better = search_.BetterError();
  p_.io.XValue = search_.BetterResult();
  p_.io.EvaluationError = better;
}

void SimplexWindow::OnSave() {
  if (search_.StartsAfresh()) p_.io.XValue = kNoValue;  // nothing was searched: no result
  saved_ = true;
  // Set before the view closes, so that OnClosed, which SimplexSolver calls after the modal window
  // ends, returns early and leaves XValue alone.
  closed_ = true;
  view_.Close();
}

void SimplexWindow::OnCancel() {
  p_.io.XValue = kNoValue;
  closed_ = true;
  view_.Close();
}

void SimplexWindow::OnClosed() {
  if (closed_) return;
  if (!saved_) p_.io.XValue = kNoValue;
  closed_ = true;
}

// Without the return to Go, the next press would continue the old search and ignore the edited
// box.
void SimplexWindow::OnStartChanged() {
  SetState(OkState::Go);
}
void SimplexWindow::OnStepChanged() {
  SetState(OkState::Go);
}

void SimplexWindow::OnStartKey(int& keyAscii) {
  if (keyAscii != kEnterKey) return;
  // The caller gets 0 back in place of the Enter key, which has done its work by moving the focus.
  keyAscii = 0;
  view_.stepBox().SetFocus();
}

void SimplexWindow::OnStepKey(int& keyAscii) {
  if (keyAscii != kEnterKey) return;
  keyAscii = 0;
  view_.goButton().SetFocus();
}

}  // namespace torvane
