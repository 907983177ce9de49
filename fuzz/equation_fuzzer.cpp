// Calculator::Run (through the main window's OnCalculate) on one short entry line with one
// equation, solved unattended (Quick Simplex on) and settled: it never throws and stores only
// finite numbers.
//
// Settling a search that found no root evaluates the equation at up to about 10,000 points, so
// the lines are kept short enough to stay well inside the 1 s a run may take in this
// instrumented build: at most 40 characters, of which at most 4 letters E (each one a decimal
// exponent " @ 10 ^ " in the evaluator's text). A longer equation is no hang, only dearer: 46 ms
// in the release build for one of 44 characters with 22 E's, which takes over 1 s here.
//
// Input: the entry line, then (read from the end) the run's settings.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSession.h"

namespace {

bool WithinBudget(const std::string& line) {
  constexpr std::size_t kLongestLine = 40;
  constexpr long kMostExponents = 4;
  const auto exponents =
      std::count_if(line.begin(), line.end(), [](char c) { return c == 'E' || c == 'e'; });
  return line.size() <= kLongestLine && exponents <= kMostExponents &&
         std::count(line.begin(), line.end(), '=') == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static torvane::fuzzing::FuzzSession fuzzSession;
  FuzzedDataProvider input(data, size);
  torvane::fuzzing::RunSettings settings = torvane::fuzzing::ConsumeRunSettings(input);
  settings.tracing = false;  // it would format every one of those evaluations
  const std::string line = input.ConsumeRemainingBytesAsString();
  if (!WithinBudget(line)) return -1;
  fuzzSession.Run(settings, line);
  return 0;
}
