/*
 * Prints how the simplex search proceeds for a few equations; it has no expectations, so its use
 * lies in the output. Try sets up an evaluator, a view and a window without a session, and Sink
 * collects the search's step lines from the trace.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "support/FakePlatform.h"
#include "engine/NumberText.h"
#include "engine/Evaluator.h"
#include "config/Options.h"
#include "forms/MemorySimplexWindow.h"
#include "simplex/SimplexWindow.h"
namespace torvane {
namespace {
// Searching backwards from position 0 makes rfind a prefix test. The count runs on over the
// batches, so the steps printed are the total so far.
struct Sink : DebugSink { int n = 0; std::vector<std::string> l; void WriteLine(std::string_view s) override { if (s.rfind("#5,x:",0)==0) {++n; l.emplace_back(s);} } };
void Try(const char* eq, const char* opts, bool quick, int batches) {
  CalculationState state; MemoryRegisters mem{}; Evaluator ev(state, mem); MemorySimplexWindow view;
  testing_support::FakePlatform pf; Options o; o.QuickSimplex = quick; Sink sink; state.Trace=&sink; state.TraceOn=true;
  SimplexWindow w(state, ev, view, pf, o);
  // Set before Form_Load, because a quick search runs there already, without a click.
  state.Mode = EvaluationMode::Solve; state.ExpressionInput = eq;
  w.Form_Load(eq, opts);
  for (int b = 0; b < batches; ++b) { w.cmd_ok_Click();
    std::printf("%s [%s] b%d: X=%s E=%s steps=%d focus=%s cap=%s | %s | %s | %s | first %s\n", eq, opts, b, GeneralNumberText(state.XValue).c_str(), GeneralNumberText(state.EvaluationError).c_str(), sink.n,
      view.FocusedControl()==&view.cmd_save()?"save":view.FocusedControl()==&view.cmd_ok()?"ok":"other", view.cmd_ok().Caption().c_str(),
      view.label_x().Caption().c_str(), view.label_error().Caption().c_str(), view.label_step().Caption().c_str(), sink.l.empty()?"":sink.l[0].c_str());
    for (auto& m : pf.MessageTexts()) std::printf("   msg %s\n", m.c_str());
  }
  if (quick) std::printf("%s quick: X=%s E=%s steps=%d\n", eq, GeneralNumberText(state.XValue).c_str(), GeneralNumberText(state.EvaluationError).c_str(), sink.n);
}
TEST(SimplexScratch, Explore) {
  Try("X^2=2", "", false, 3);
  Try("X=1", "", true, 0);
  Try("X=-2", "x0=-2", false, 1);
  // From x0=4 the search goes below 0, where the power fails.
  Try("X^0.5=1", "x0=4", false, 1);
  Try("X^2=-1", "", false, 3);
  Try("1E200/X=0", "x0=1E98", false, 1);
  Try("X^2=4", "x0=2", false, 1);
  Try("X^2=4", "x0=2", true, 0);
}
}
}
