// Calculator::Run (through the main window's OnCalculate) on any entry line without an equation, in
// a session over the shipped database: it never throws (every failure is reported inside), and
// every memory it stores holds a finite number. Lines with "=" are left to the equation target: the
// settling of an unattended search costs thousands of evaluations per equation, which would set the
// pace of this one.
//
// Input: the entry line, then (read from the end) the run's settings.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static torvane::fuzzing::FuzzSession fuzzSession;
  FuzzedDataProvider input(data, size);
  const torvane::fuzzing::RunSettings settings = torvane::fuzzing::ConsumeRunSettings(input);
  const std::string line = input.ConsumeRemainingBytesAsString();
  if (line.find('=') != std::string::npos) return -1;
  fuzzSession.Run(settings, line);
  return 0;
}
