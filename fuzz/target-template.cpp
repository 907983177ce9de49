// Template of a fuzz target (not built): copy it to NAME_fuzzer.cpp, add
// torvane_fuzz_target(NAME LIBRARIES torvane_LAYER) to fuzz/CMakeLists.txt and, for seeds, an
// entry NAME to TARGETS in fuzz/make-inputs. fuzz/run then builds and runs it with the others.
//
// Say here what the code under test promises for any input (never throws, gives a finite number,
// writes a file whole or not at all ...) and how the input is laid out: text from the front,
// settings read from the end (FuzzedDataProvider takes numbers from the end).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzSupport.h"  // Require, SilentPlatform, ScratchFolder; FuzzSession.h for a whole program

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool someSetting = input.ConsumeBool();
  const std::string text = input.ConsumeRemainingBytesAsString();
  // Return -1 for inputs the target does not take: they are neither run nor kept.
  if (text.empty()) return -1;
  // Call the code under test; check its promises with Require (a broken one is a finding).
  torvane::fuzzing::Require(someSetting || !someSetting, "what the code promises");
  return 0;
}
