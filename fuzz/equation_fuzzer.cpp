// RunCalculation on one short entry line with one equation, solved unattended (Quick Simplex on)
// and settled: it never throws and stores only finite numbers. Short lines only: every equation
// costs thousands of evaluations of its text.
//
// Input: the entry line, then (read from the end) the run's settings.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static torvane::fuzzing::FuzzSession fuzzSession;
  constexpr std::size_t kLongestLine = 64;
  FuzzedDataProvider input(data, size);
  torvane::fuzzing::RunSettings settings = torvane::fuzzing::ConsumeRunSettings(input);
  settings.tracing = false;  // it would format every step of thousands
  const std::string line = input.ConsumeRemainingBytesAsString();
  if (line.size() > kLongestLine || std::count(line.begin(), line.end(), '=') != 1) return -1;
  fuzzSession.Run(settings, line);
  return 0;
}
