#pragma once
// Where the program's files are: all in the program directory (see ProgramFolder for which
// folder that is).

#include <string>

namespace torvane {

struct ProgramFiles {
  std::string programDirectory;
  std::string mainIniFile;         // options, atomic weights, constants, examples, radicals
  std::string contributedIniFile;  // values contributed by registered users
  std::string passwordIniFile;     // passwords and contribution records
  std::string editorCopyFile;      // working copy of the database editor
  // Why the folder meant for the files is not the one in use (it could not be made or filled);
  // "" when it is.
  std::string folderProblem;

  static ProgramFiles In(const std::string& directory);
  // The files of this process: the program directory chosen, made and filled at the first
  // start (ProgramFolder::Prepare).
  static ProgramFiles Find();
};

}  // namespace torvane
