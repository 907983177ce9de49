#pragma once
// Where the program's files are: all in the program directory, which is TORVANE_HOME when it is
// set and the executable's folder otherwise.

#include <string>

namespace torvane {

struct ProgramFiles {
  std::string programDirectory;
  std::string mainIniFile;         // options, atomic weights, constants, examples, radicals
  std::string contributedIniFile;  // values contributed by registered users
  std::string passwordIniFile;     // passwords and contribution records
  std::string editorCopyFile;      // working copy of the database editor

  static ProgramFiles In(const std::string& directory);
  // TORVANE_HOME, else the folder of the running executable, else the current folder.
  static std::string FindProgramDirectory();
};

}  // namespace torvane
