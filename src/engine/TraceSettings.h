#pragma once

#include <string>

namespace torvane {

class DebugSink;

// The developer trace of the "testing" switch.
struct TraceSettings {
  bool TraceOn = false;
  DebugSink* Trace = nullptr;  // where trace lines go; none by default
  std::string LogFileName;     // the trace file the user named, "" when none

  bool Tracing() const { return TraceOn && Trace != nullptr; }
};

}  // namespace torvane
