/*
 * Builds the paths of the program's files from one directory and finds that directory; In only
 * joins strings and does not check that the files exist.
 */
#include "config/ProgramFiles.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace torvane {

ProgramFiles ProgramFiles::In(const std::string& directory) {
  ProgramFiles files;
  files.programDirectory = directory;
  files.mainIniFile = directory + "/TORVANE.INI";
  files.contributedIniFile = directory + "/TORVANEC.INI";
  files.passwordIniFile = directory + "/TORVANEP.INI";
  files.editorCopyFile = directory + "/TORVANE.IN_";
  return files;
}

std::string ProgramFiles::FindProgramDirectory() {
  // A variable set to empty text counts as unset.
  if (const char* home = std::getenv("TORVANE_HOME"); home != nullptr && *home != '\0') {
    return home;
  }
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return executable.parent_path().string();
  // With error passed in, a failure gives an empty path instead of a filesystem exception.
  return std::filesystem::current_path(error).string();
}

}  // namespace torvane
