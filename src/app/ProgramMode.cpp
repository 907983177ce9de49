/*
 * Picks the kind of run from the command line and the environment, and can replace the process
 * with a neighbouring program. The command-line mode is looked at first, so a calculation runs
 * once whether or not there is a display.
 */
#include "app/ProgramMode.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLineMode.h"

namespace torvane {
namespace {

// A variable that is set but empty counts as not set.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

RunEnvironment RunEnvironment::OfProcess() {
  RunEnvironment environment;
  environment.display = IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
  const char* headless = std::getenv("TORVANE_HEADLESS");
  environment.headlessRequested = headless != nullptr && std::string_view(headless) == "1";
  return environment;
}

ProgramRun ChooseProgramRun(std::string_view argumentText, const RunEnvironment& environment) {
  const CommandLineMode mode = ModeOf(argumentText);
  if (mode != CommandLineMode::Interactive && mode != CommandLineMode::ReferencePages) {
    return ProgramRun::OneShot;
  }
  if (environment.display && !environment.headlessRequested) return ProgramRun::Desktop;
  return ProgramRun::Headless;
}

void ReplaceWithSibling(std::string_view name, char** argv) {
  std::error_code error;
  // The link names the running file itself, so the sibling is found whatever argv[0] or the
  // working directory is.
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  const std::string path = (executable.parent_path() / name).string();
  std::vector<char*> arguments{const_cast<char*>(path.c_str())};
  if (argv != nullptr && *argv != nullptr) {
    // The first argument is skipped because the sibling's own path takes its place.
    for (char** argument = argv + 1; *argument != nullptr; ++argument) {
      arguments.push_back(*argument);
    }
  }
  // execv finds the end of the arguments by this null pointer.
  arguments.push_back(nullptr);
  ::execv(path.c_str(), arguments.data());
}

}  // namespace torvane
