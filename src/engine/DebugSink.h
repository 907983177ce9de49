#pragma once

#include <string_view>

namespace torvane {

// Where the developer trace goes; never the user's output.
class DebugSink {
 public:
  virtual ~DebugSink() = default;
  virtual void WriteLine(std::string_view line) = 0;
};

}  // namespace torvane
