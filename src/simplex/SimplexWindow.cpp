#include "simplex/SimplexWindow.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "config/Options.h"
#include "engine/CalculationFailure.h"
#include "engine/Evaluator.h"
#include "engine/MessageTexts.h"
#include "engine/NumberText.h"
#include "engine/ReportEvaluationError.h"
#include "forms/SimplexWindowView.h"
#include "text/TextBasics.h"

namespace torvane {
namespace {

constexpr int kUnattendedBatches = 3;
// A step this large or larger counts as not given.
constexpr double kStepNotGiven = 1E+20;
constexpr double kStepFromStart = 97;
constexpr double kDefaultStep = 0.97531;
constexpr int kEnter = 13;

double RequireFinite(double value) {
  if (!std::isfinite(value)) throw CalculationFailure(std::string(text::kFaultOverflow));
  return value;
}

// The number after key in the options text, or nothing when the key is absent.
bool OptionAfter(const std::string& options, std::string_view key, double& value) {
  const std::size_t at = options.find(key);
  if (at == std::string::npos) return false;
  value = NumberAtStart(std::string_view(options).substr(at + key.size()));
  return true;
}

}  // namespace

bool SimplexWindow::Unattended() const { return state_.BatchMode || options_.QuickSimplex; }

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
  view_.cmd_ok().SetCaption("Go");
  if (!Unattended()) return;
  for (int batch = 0; batch < kUnattendedBatches; ++batch) {
    cmd_ok_Click();
    if (batchFailed_) {
      // A failed equation gives no result (it was reported once), as Cancel would.
      state_.XValue = kNoValue;
      return;
    }
    if (state_.EvaluationError == 0) return;
  }
}

void SimplexWindow::cmd_ok_Click() {
  Button& ok = view_.cmd_ok();
  const std::string caption = ok.Caption();
  if (caption == "Go") {
    ok.SetCaption("Stop");
    ok.SetVisible(false);
    iteration_ = -1;
  } else if (caption == "Continue") {
    ok.SetVisible(false);
    ok.SetCaption("Stop");
  } else {
    return;
  }
  RunSimplexBatch();
  ok.SetCaption("Continue");
  ok.SetVisible(true);
  if (!Unattended()) {
    const Control* focused = view_.FocusedControl();
    if (focused == nullptr || !focused->IsCommandButton()) ok.SetFocus();
  }
}

void SimplexWindow::Evaluate() { evaluator_.EvaluateExpression(); }

void SimplexWindow::SwapIfBetter() {
  if (e1_ < e2_) {
    std::swap(x1_, x2_);
    std::swap(e1_, e2_);
  }
}

void SimplexWindow::StartAfresh() {
  iteration_ = 0;
  lastBatchError_ = kNoValue;
  state_.XValue = NumberAtStart(view_.entry_x0().Text());
  state_.SimplexStep = NumberAtStart(view_.entry_xinit().Text());
  if (state_.SimplexStep == 0) state_.SimplexStep = kNoValue;
  view_.label_x().SetCaption("");
  view_.label_error().SetCaption("");
  view_.label_step().SetCaption("");
  // The first evaluation usually shrinks the step to the residual at the start divided by 97.
  Evaluate();
  x1_ = state_.XValue;
  e1_ = state_.EvaluationError;
  if (state_.SimplexStep >= kStepNotGiven) state_.SimplexStep = state_.XValue / kStepFromStart;
  if (state_.SimplexStep == 0) state_.SimplexStep = kDefaultStep;
  state_.XValue = RequireFinite(state_.XValue + state_.SimplexStep);
  Evaluate();
  x2_ = state_.XValue;
  e2_ = state_.EvaluationError;
  SwapIfBetter();
}

void SimplexWindow::ShowProgress() {
  view_.label_x().SetCaption("x =" + GeneralNumberText(x2_));
  view_.label_error().SetCaption("error =" + GeneralNumberText(e2_));
  view_.label_step().SetCaption("step =" + GeneralNumberText(std::fabs(x2_ - x1_)));
}

void SimplexWindow::RunSimplexBatch() {
  batchFailed_ = false;
  try {
    if (iteration_ == -1) StartAfresh();
    iteration_ = 0;
    while (iteration_ != kBatchSize && state_.XValue != kNoValue) {
      // The worse point reflected through the better one.
      state_.XValue = RequireFinite(x2_ + (x2_ - x1_));
      Evaluate();
      const double e = state_.EvaluationError;
      if (state_.TraceOn && state_.Trace != nullptr) {
        state_.Trace->WriteLine("#5,x: " + GeneralNumberText(x1_) + " " + GeneralNumberText(x2_) +
                                " " + GeneralNumberText(state_.XValue));
        state_.Trace->WriteLine("#5,e: " + GeneralNumberText(e1_) + " " + GeneralNumberText(e2_) +
                                " " + GeneralNumberText(e));
      }
      if (e <= e2_) {
        // The new point becomes the better one while point 1 stays: the next step goes twice
        // as far.
        x2_ = state_.XValue;
        e2_ = e;
      } else if (e >= e1_) {
        state_.XValue = (x1_ + x2_) / 2;
        Evaluate();
        x1_ = state_.XValue;
        e1_ = state_.EvaluationError;
        SwapIfBetter();
      } else {
        x1_ = state_.XValue;
        e1_ = e;
      }
      ++iteration_;
      if (iteration_ % 10 == 0) ShowProgress();
      if (std::fabs(state_.XValue) >= kNoValue) state_.XValue = kNoValue;  // a run-away search
    }
    if (e2_ < state_.EvaluationError) {
      state_.EvaluationError = e2_;
      state_.XValue = x2_;
    }
    const bool converged = state_.EvaluationError == 0 ||
                           state_.EvaluationError == lastBatchError_ || x1_ == x2_;
    if (converged && !Unattended()) view_.cmd_save().SetFocus();
    lastBatchError_ = state_.EvaluationError;
  } catch (const CalculationFailure& failure) {
    FailBatch(failure.Description());
  } catch (const std::exception& failure) {
    FailBatch(failure.what());
  }
}

// The batch ends; the result so far is the better point, not the trial value that failed (none
// when no point was evaluated yet).
void SimplexWindow::FailBatch(const std::string& description) {
  batchFailed_ = true;
  ReportEvaluationError(state_, &platform_, description);
  state_.XValue = e2_ == kNoValue ? kNoValue : x2_;
  state_.EvaluationError = e2_;
}

void SimplexWindow::cmd_save_Click() {
  if (iteration_ == -1) state_.XValue = kNoValue;  // nothing was searched: there is no result
  saved_ = true;
  closed_ = true;
  view_.Close();
}

void SimplexWindow::cmd_cancel_Click() {
  state_.XValue = kNoValue;
  closed_ = true;
  view_.Close();
}

void SimplexWindow::Form_Unload() {
  if (closed_) return;
  if (!saved_) state_.XValue = kNoValue;
  closed_ = true;
}

void SimplexWindow::entry_x0_Change() { view_.cmd_ok().SetCaption("Go"); }
void SimplexWindow::entry_xinit_Change() { view_.cmd_ok().SetCaption("Go"); }

void SimplexWindow::entry_x0_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  keyAscii = 0;
  view_.entry_xinit().SetFocus();
}

void SimplexWindow::entry_xinit_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  keyAscii = 0;
  view_.cmd_ok().SetFocus();
}

}  // namespace torvane
