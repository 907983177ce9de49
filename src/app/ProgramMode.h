#pragma once
// Which program serves a command line. A calculation runs once in torvane itself. The interactive
// modes ("", "DDE", "HTML") serve the request link: in the window (torvane-desktop) when a
// display is present and TORVANE_HEADLESS is not 1, else headless (torvane-headless). torvane
// links neither Qt nor the HTTP library, whose loading alone costs a one-shot run several times
// its whole time; it replaces itself with the program that serves.

#include <string_view>

namespace torvane {

enum class ProgramRun { OneShot, Desktop, Headless };

struct RunEnvironment {
  bool display = false;            // DISPLAY or WAYLAND_DISPLAY is set
  bool headlessRequested = false;  // TORVANE_HEADLESS=1
  static RunEnvironment OfProcess();
};

ProgramRun ChooseProgramRun(std::string_view argumentText, const RunEnvironment& environment);

// Replaces the process by the program `name` in the running executable's folder, with the same
// arguments and environment. Returns only when it cannot.
void ReplaceWithSibling(std::string_view name, char** argv);

}  // namespace torvane
