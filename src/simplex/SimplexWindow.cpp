#include "simplex/SimplexWindow.h"

#include <cmath>
#include <string>

#include "config/Options.h"
#include "engine/NumberText.h"
#include "engine/ReportEvaluationError.h"
#include "forms/KeyCodes.h"
#include "forms/SimplexWindowView.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr int kUnattendedBatches = 3;

// The number after key in the options text, or nothing when the key is absent.
bool OptionAfter(const std::string& options, std::string_view key, double& value) {
  const std::size_t at = options.find(key);
  if (at == std::string::npos) return false;
  value = NumberAtStart(std::string_view(options).substr(at + key.size()));
  return true;
}

}  // namespace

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

bool SimplexWindow::Unattended() const {
  return p_.flags.BatchMode || p_.options.QuickSimplex;
}

void SimplexWindow::Form_Load(std::string_view formulaText, std::string_view optionsText) {
  view_.label_formula().SetCaption(formulaText);
  view_.label_x().SetCaption("");
  view_.label_step().SetCaption("");
  view_.label_error().SetCaption("");
  view_.entry_x0().SetText("0");
  view_.entry_xinit().SetText("");
  std::string options;
  for (char c : optionsText) {
    if (c != ' ') options += UpperAscii(c);
  }
  double value = 0;
  if (OptionAfter(options, "X0=", value)) view_.entry_x0().SetText(GeneralNumberText(value));
  if (OptionAfter(options, "DX=", value) && value != 0) {
    view_.entry_xinit().SetText(GeneralNumberText(value));
  }
  SetState(OkState::Go);
  if (!Unattended()) return;
  for (int batch = 0; batch < kUnattendedBatches; ++batch) {
    cmd_ok_Click();
    if (batchFailed_ || p_.io.EvaluationError == 0) break;
  }
  SettleUnattended();
}

// The search's end becomes a root of the equation; without one the equation fails (reported
// once, no result, as Cancel would), with the failure that ended the search if there was one.
void SimplexWindow::SettleUnattended() {
  const std::optional<SettledRoot> root = search_.Settle(heldFailure_.has_value());
  batchFailed_ = !root.has_value();
  EvaluationIO& io = p_.io;
  if (root) {
    io.XValue = root->x;
    io.EvaluationError = std::fabs(root->residual);
    io.ErrorMessage.clear();
    return;
  }
  io.XValue = kNoValue;
  if (heldFailure_) {
    io.ErrorMessage = heldFailure_->errorMessage;
    ReportEvaluationError(io, p_.flags, p_.trace, &p_.platform, heldFailure_->failure);
  } else {
    ReportEvaluationError(io, p_.flags, p_.trace, &p_.platform,
                          CalculationFailure(Fault::NoSolutionFound));
  }
}

void SimplexWindow::cmd_ok_Click() {
  Button& ok = view_.cmd_ok();
  // Hidden while the batch runs, the button loses the focus to the next one, Cancel: it takes
  // it back afterwards, or the next Enter would throw the result away.
  const bool okHadFocus = view_.FocusedControl() == &ok;
  if (state_ == OkState::Go) {
    SetState(OkState::Stop);
    ok.SetVisible(false);
    search_.RequestFreshStart();
    heldFailure_.reset();
  } else if (state_ == OkState::Continue) {
    ok.SetVisible(false);
    SetState(OkState::Stop);
  } else {
    return;
  }
  RunSimplexBatch();
  SetState(OkState::Continue);
  ok.SetVisible(true);
  if (!Unattended()) {
    const Control* focused = view_.FocusedControl();
    const bool onSaveAtTheEnd = lastBatchConverged_ && focused == &view_.cmd_save();
    if (focused == nullptr || !focused->IsCommandButton() || (okHadFocus && !onSaveAtTheEnd)) {
      ok.SetFocus();
    }
  }
}

void SimplexWindow::ShowProgress(double x, double error, double step) {
  view_.label_x().SetCaption("x =" + GeneralNumberText(x));
  view_.label_error().SetCaption("error =" + GeneralNumberText(error));
  view_.label_step().SetCaption("step =" + GeneralNumberText(step));
}

void SimplexWindow::RunSimplexBatch() {
  batchFailed_ = false;
  lastBatchConverged_ = false;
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
  lastBatchConverged_ = outcome.converged;
  if (outcome.converged && !Unattended()) view_.cmd_save().SetFocus();
}

// The batch ends, the failure reported at once in the shown window and held for settling
// without it; the result so far is the better point, not the trial value that failed (none
// when no point was evaluated yet).
void SimplexWindow::FailBatch(const CalculationFailure& failure) {
  batchFailed_ = true;
  if (Unattended()) {
    heldFailure_ = HeldFailure{failure, p_.io.ErrorMessage};
  } else {
    ReportEvaluationError(p_.io, p_.flags, p_.trace, &p_.platform, failure);
  }
  const double better = search_.BetterError();
  p_.io.XValue = better == kNoValue ? kNoValue : search_.BetterX();
  p_.io.EvaluationError = better;
}

void SimplexWindow::cmd_save_Click() {
  if (search_.StartsAfresh()) p_.io.XValue = kNoValue;  // nothing was searched: no result
  saved_ = true;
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

void SimplexWindow::entry_x0_Change() {
  SetState(OkState::Go);
}
void SimplexWindow::entry_xinit_Change() {
  SetState(OkState::Go);
}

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
