// The request link on any command text (Execute, then the timer tick that runs
// HandleRequest), in a session over the shipped database with contributed values, users and
// their records, and the real contributions finishing at once: a CALC request gets an answer page
// whose only markup is the program's, a MODIFY request a contribution page likewise, any other
// request none; the reply names the answer file; no request writes the main file, only a MODIFY
// request writes the contributed and password files, and no temporary file is left.
//
// Input: the whole command text (request number, then the request in URL query form). Requests
// that would hash a password with the program's limits, and equations, are left out (see
// FuzzLink.h).

#include <cstdint>
#include <string>

#include "FuzzLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static torvane::fuzzing::FuzzSession fuzzSession;
  static torvane::fuzzing::FuzzLink link(fuzzSession);
  const std::string raw(reinterpret_cast<const char*>(data), size);
  if (link.SolvesAnEquation(raw) || link.WouldHashAfresh(raw)) return -1;
  fuzzSession.Reset({});
  link.Execute(raw);
  return 0;
}
