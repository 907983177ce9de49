/*
 * Runs the search from a window, one batch for each accepted press of the OK button. The button's
 * state decides what a press does: Go asks for a fresh start from the two entry boxes, Continue
 * goes on from the points of the last batch, and Stop ignores the press. Results are left in
 * p_.io, where Save keeps what was searched, while Cancel and other ways of closing put kNoValue
 * in XValue.
 */
#include "simplex/SimplexWindow.h"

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
  view_.cmd_ok().SetCaption(CaptionOf(state));
}

void SimplexWindow::Form_Load(std::string_view formulaText, std::string_view optionsText) {
  view_.label_formula().SetCaption(formulaText);
  view_.label_x().SetCaption("");
  view_.label_step().SetCaption("");
  view_.label_error().SetCaption("");
  view_.entry_x0().SetText("0");
  view_.entry_xinit().SetText("");
  const SearchOptions options = SearchOptionsOf(optionsText);
  if (options.x0) view_.entry_x0().SetText(GeneralNumberText(*options.x0));
  // A step of 0 means not given, so the box stays empty instead of showing 0.
  if (options.step && *options.step != 0) {
    view_.entry_xinit().SetText(GeneralNumberText(*options.step));
  }
  SetState(OkState::Go);
}

void SimplexWindow::cmd_ok_Click() {
  Button& ok = view_.cmd_ok();
  if (state_ == OkState::Go) {
    // Set before the batch runs: a click handled meanwhile finds Stop and returns, so batches
    // cannot nest.
    SetState(OkState::Stop);
    ok.SetVisible(false);
    search_.RequestFreshStart();
  } else if (state_ == OkState::Continue) {
    ok.SetVisible(false);
    SetState(OkState::Stop);
  } else {
    return;
  }
  RunSimplexBatch();
  // This holds after a failed batch too; the search keeps its points, and the next press goes on
  // from them.
  SetState(OkState::Continue);
  ok.SetVisible(true);
  const Control* focused = view_.FocusedControl();
  // Focus already on a command button is left alone, such as the focus a converged batch gave to
  // Save.
  if (focused == nullptr || !focused->IsCommandButton()) ok.SetFocus();
}

void SimplexWindow::ShowProgress(double x, double error, double step) {
  view_.label_x().SetCaption("x =" + GeneralNumberText(x));
  view_.label_error().SetCaption("error =" + GeneralNumberText(error));
  view_.label_step().SetCaption("step =" + GeneralNumberText(step));
}

void SimplexWindow::RunSimplexBatch() {
  batchFailed_ = false;
  // The boxes are read only for a fresh start; a continued batch leaves the last figures showing
  // until new progress arrives.
  if (search_.StartsAfresh()) {
    search_.SetStart(NumberAtStart(view_.entry_x0().Text()),
                     NumberAtStart(view_.entry_xinit().Text()));
    view_.label_x().SetCaption("");
    view_.label_error().SetCaption("");
    view_.label_step().SetCaption("");
  }
  const SimplexSearch::BatchOutcome outcome = search_.RunBatch(
      [this](double x, double error, double step) { ShowProgress(x, error, step); });
  if (outcome.failure) {
    FailBatch(*outcome.failure);
    return;
  }
  if (outcome.converged) view_.cmd_save().SetFocus();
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

void SimplexWindow::cmd_save_Click() {
  if (search_.StartsAfresh()) p_.io.XValue = kNoValue;  // nothing was searched: no result
  saved_ = true;
  // Set before Close, so that a Form_Unload set off by closing returns at once and leaves XValue
  // alone.
  closed_ = true;
  view_.Close();
}

void SimplexWindow::cmd_cancel_Click() {
  p_.io.XValue = kNoValue;
  closed_ = true;
  view_.Close();
}

void SimplexWindow::Form_Unload() {
  if (closed_) return;
  if (!saved_) p_.io.XValue = kNoValue;
  closed_ = true;
}

// The points no longer belong to the start shown, so the next press must begin a new search
// instead of continuing.
void SimplexWindow::entry_x0_Change() {
  SetState(OkState::Go);
}
void SimplexWindow::entry_xinit_Change() {
  SetState(OkState::Go);
}

// Enter leads from x0 to the step and from there to the OK button; the code is set to 0 to mark
// the key as used, and other keys pass unchanged.
void SimplexWindow::entry_x0_KeyPress(int& keyAscii) {
  if (keyAscii != kEnterKey) return;
  keyAscii = 0;
  view_.entry_xinit().SetFocus();
}

void SimplexWindow::entry_xinit_KeyPress(int& keyAscii) {
  if (keyAscii != kEnterKey) return;
  keyAscii = 0;
  view_.cmd_ok().SetFocus();
}

}  // namespace torvane
