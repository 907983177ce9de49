#include <gtest/gtest.h>
#include <cstdio>
#include "support/SessionFixture.h"
#include "engine/NumberText.h"
namespace torvane {
namespace {
using testing_support::SessionFixture;
TEST(SimplexScratch, Explore) {
  const char* lines[] = {"X^2=2", "X=1", "x^2=2, x0=1.5, dx=0.1", "1+1; x^2=2, x0=-5", "x!=6", "X^0.5=-1",
    "X^2=1.8E-10", "X*(2*X)^2=3.9E-11", "(2*X)^2/(0.10-X)=4.6E-3", "2*X/(1.00-X)=SQRT(50.5)",
    "4.76+LOG(X)=5.00", "X^2/(0.10-X)=1.8E-5", "1E200/X=0, x0=1E98", "X^2=-1", "0*X=1", "1+1; x!=6; 3+3"};
  for (const char* l : lines) {
    SessionFixture f(testing_support::kSmallAtomicWeights);
    f.Run(l);
    std::printf("%s => X=%s E=%s\n", l, GeneralNumberText(f.session->state.XValue).c_str(), GeneralNumberText(f.session->state.EvaluationError).c_str());
    for (auto& m : f.MemoryLines()) std::printf("   %s\n", m.c_str());
    for (auto& m : f.platform.MessageTexts()) std::printf("   msg %s\n", m.c_str());
  }
}
}
}
