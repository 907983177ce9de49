#pragma once
// Whether the interactive program runs in the desktop window, and the switch to it: torvane
// links no toolkit, so the window is the program torvane-desktop beside it.

#include <string>
#include <string_view>

namespace torvane {

// The interactive modes ("", "DDE", "HTML") run in the window when a display is there and
// TORVANE_HEADLESS is not "1"; every other run stays in this program.
bool WantsDesktopWindow(std::string_view argumentText);

// The path of torvane-desktop in this program's own folder.
std::string DesktopProgramPath();

// Replaces this process by torvane-desktop with the same arguments and environment when the run
// wants the window. Returns only when it does not, or when the desktop program cannot be started
// (then it says so on standard error, and this program goes on without a window).
void StartDesktopWindowIfWanted(char** argv, std::string_view argumentText);

}  // namespace torvane
