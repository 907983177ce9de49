/*
 * Joins fixed file names to one folder's path without touching the disk; Find first has
 * ProgramFolder choose that folder and, where needed, fill it.
 */
#include "config/ProgramFiles.h"

#include "config/ProgramFolder.h"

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

ProgramFiles ProgramFiles::Find() {
  const ProgramFolder folder = ProgramFolder::Prepare(FolderPlaces::OfProcess());
  ProgramFiles files = In(folder.directory);
  // In leaves this empty; when it is set, the paths above already point into the shipped folder.
  files.folderProblem = folder.problem;
  return files;
}

}  // namespace torvane
