#pragma once

namespace torvane {

// How the calculation in progress was started.
struct RunFlags {
  bool QuietMode = false;  // no message boxes and no clipboard while set
  bool BatchMode = false;  // a command-line or requested calculation is running
};

}  // namespace torvane
