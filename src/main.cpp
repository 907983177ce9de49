#include <cstdio>
#include <string>

#include "engine/CalculationFailure.h"
#include "engine/Evaluator.h"
#include "engine/NumberText.h"

int main(int argc, char** argv) {
  torvane::CalculationState state;
  torvane::MemoryRegisters memories{};
  torvane::Evaluator evaluator(state, memories);
  std::string text;
  for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
  state.ExpressionInput = text;
  try {
    evaluator.EvaluateExpression();
  } catch (const torvane::CalculationFailure& failure) {
    std::fprintf(stderr, "%s\n", state.ErrorMessage.empty() ? failure.what() : state.ErrorMessage.c_str());
    return 1;
  }
  std::printf("%s\n", torvane::GeneralNumberText(state.XValue).c_str());
  return 0;
}
