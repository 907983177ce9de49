#pragma once
// A developer's trace sink that appends the trace lines to a file (TORVANE_TRACE names it).

#include <fstream>
#include <string>

#include "engine/DebugSink.h"

namespace torvane {

class TraceFileSink : public DebugSink {
 public:
  explicit TraceFileSink(const std::string& path) : file_(path, std::ios::app) {}
  bool IsOpen() const { return file_.is_open(); }
  void WriteLine(std::string_view line) override {
    file_ << line << '\n';
    file_.flush();
  }

 private:
  std::ofstream file_;
};

}  // namespace torvane
