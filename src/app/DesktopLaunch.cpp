/*
 * Chooses between staying in this process and becoming the desktop program. The mode is tested
 * before the environment, and a successful execv never returns, so the code after it handles
 * failure only.
 */
#include "app/DesktopLaunch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/CommandLineMode.h"

namespace torvane {
namespace {

bool Set(const char* name) {
  // A variable set to an empty text counts as absent.
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool DisplayPresent() {
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

bool HeadlessAsked() {
  const char* headless = std::getenv("TORVANE_HEADLESS");
  // Only the exact text "1" counts; "0" or "true" do not keep the window away.
  return headless != nullptr && std::strcmp(headless, "1") == 0;
}

}  // namespace

bool WantsDesktopWindow(std::string_view argumentText) {
  const CommandLineMode mode = ModeOf(argumentText);
  const bool interactive =
      mode == CommandLineMode::Interactive || mode == CommandLineMode::ReferencePages;
  return interactive && DisplayPresent() && !HeadlessAsked();
}

std::string DesktopProgramPath() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the path becomes ./torvane-desktop, relative to the current
  // directory.
  const auto folder = error ? std::filesystem::path(".") : executable.parent_path();
  return (folder / "torvane-desktop").string();
}

void StartDesktopWindowIfWanted(char** argv, std::string_view argumentText) {
  if (!WantsDesktopWindow(argumentText)) return;
  const std::string desktop = DesktopProgramPath();
  // Only the program name changes; the arguments after it pass through as they came.
  argv[0] = const_cast<char*>(desktop.c_str());
  ::execv(desktop.c_str(), argv);  // keeps the environment
  std::fprintf(stderr, "torvane: cannot start %s (%s); staying in the terminal\n", desktop.c_str(),
               std::strerror(errno));
}

}  // namespace torvane
