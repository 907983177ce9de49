#pragma once
// Which folder holds the program's files (the program directory), in this order: TORVANE_HOME when
// it is set; the executable's own folder when it holds a TORVANE.INI and is writable (the build
// folder, a portable copy); else the user's data folder, $XDG_DATA_HOME/torvane (by default
// ~/.local/share/torvane). A folder without a TORVANE.INI is made and filled at the first start
// from the shipped database (share/torvane/ of the installation), copying only what is missing.
// When that cannot be done the shipped database itself is used, read-only, and the reason is kept
// to be said once.

#include <string>
#include <vector>

namespace torvane {

// What decides the folder: the environment and where the program and its shipped files lie.
struct FolderPlaces {
  std::string torvaneHome;  // TORVANE_HOME
  std::string xdgDataHome;  // XDG_DATA_HOME (used only when absolute)
  std::string home;         // HOME
  std::string executableFolder;
  // The shipped database, the first that holds a TORVANE.INI: share/torvane beside the installed
  // program's bin/ (wherever the installation was unpacked); else the executable's folder when
  // it holds a TORVANE.INI but cannot be written (a portable copy on a read-only medium).
  std::vector<std::string> shippedFolders;

  static FolderPlaces OfProcess();
};

struct ProgramFolder {
  std::string directory;      // the program directory in use
  std::string shippedFolder;  // the shipped database, "" when none was found
  bool filled = true;         // holds a TORVANE.INI (else it is still to be made from shipped)
  std::string problem;        // why the folder meant for the files is not used; "" when it is

  // Looks without changing anything: a few stat() calls.
  static ProgramFolder Choose(const FolderPlaces& places);
  // Chooses, then makes and fills a folder that lacks its TORVANE.INI. Nothing is copied over a
  // file that exists, and TORVANE.INI comes last, so an interrupted first start is finished at
  // the next one. When the folder cannot be made or filled, the shipped folder is used instead
  // and problem says so in one line.
  static ProgramFolder Prepare(const FolderPlaces& places);
};

// Copies every file of from (its subfolders included) that to lacks, each atomically (written
// beside its place, then linked there, so that a file someone made meanwhile is kept), the files
// named last after all others. Returns "" on success, else what failed, with the system's reason.
std::string CopyMissingFiles(const std::string& from, const std::string& to,
                             const std::vector<std::string>& last);

}  // namespace torvane
