#include "config/ProgramFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "text/WholeFile.h"

namespace torvane {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMainFile = "TORVANE.INI";
// Made for the user alone, as the XDG base directory specification asks: the folder holds the
// password file of the web version's users.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kSubfolderMode = 0755;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string Reason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

bool HoldsDatabase(const std::string& folder) {
  struct stat info;
  return !folder.empty() && ::stat((folder + "/" + std::string(kMainFile)).c_str(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

std::string UserDataFolder(const FolderPlaces& places) {
  if (!places.xdgDataHome.empty() && places.xdgDataHome.front() == '/') {
    return places.xdgDataHome + "/torvane";
  }
  if (!places.home.empty()) return places.home + "/.local/share/torvane";
  return "";
}

std::string ShippedFolder(const FolderPlaces& places) {
  for (const std::string& folder : places.shippedFolders) {
    if (HoldsDatabase(folder)) return folder;
  }
  // A portable copy on a read-only medium: its own database is the one to start from. (A
  // writable one is used in place, unless TORVANE_HOME says otherwise.)
  if (HoldsDatabase(places.executableFolder) &&
      ::access(places.executableFolder.c_str(), W_OK) != 0) {
    return places.executableFolder;
  }
  return "";
}

// Makes folder and every missing folder above it; "" on success, else the reason.
std::string MakeFolders(const std::string& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? "" : Reason(ENOTDIR);
  const std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    if (std::string above = MakeFolders(folder.substr(0, slash)); !above.empty()) return above;
  }
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return Reason(errno);
  return "";
}

// Copies from to to unless to exists; "" on success (a file found in place included). The copy
// is named like the database's own temporary files, so a start after a crash removes it.
std::string CopyIfMissing(const std::string& from, const std::string& to) {
  struct stat existing;
  if (::lstat(to.c_str(), &existing) == 0) return "";
  struct stat source;
  errno = 0;
  const std::optional<std::string> content = ReadWholeFile(from, SymbolicLinks::Follow, &source);
  if (!content) return Reason(errno != 0 ? errno : EINVAL);
  const mode_t mode = source.st_mode & 0777;
  std::string temporary = to + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Reason(errno);
  int error = 0;
  if (::fchmod(fd, mode | S_IWUSR) != 0 || !WriteWhole(fd, *content) || ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  // link() fails on a file that exists, so nothing made meanwhile is overwritten.
  if (error == 0 && ::link(temporary.c_str(), to.c_str()) != 0 && errno != EEXIST) {
    error = errno;
    // A file system without hard links: rename, having looked once more.
    if ((error == EPERM || error == EOPNOTSUPP) && ::lstat(to.c_str(), &existing) != 0) {
      error = ::rename(temporary.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
  }
  ::unlink(temporary.c_str());
  return error == 0 ? "" : Reason(error);
}

ProgramFolder UseShipped(ProgramFolder folder, const std::string& what) {
  folder.problem = what + ": calculating from the shipped database in " + folder.shippedFolder +
                   ", where nothing can be saved";
  folder.directory = folder.shippedFolder;
  folder.filled = true;
  return folder;
}

}  // namespace

FolderPlaces FolderPlaces::OfProcess() {
  FolderPlaces places;
  places.torvaneHome = Environment("TORVANE_HOME");
  places.xdgDataHome = Environment("XDG_DATA_HOME");
  places.home = Environment("HOME");
  char executable[4096];
  const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length > 0) {
    const std::string path(executable, static_cast<std::size_t>(length));
    places.executableFolder = path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
    // Lexically: the executable's path has no symbolic links left in it.
    places.shippedFolders.push_back(
        (fs::path(places.executableFolder) / TORVANE_SHIPPED_FROM_BIN).lexically_normal().string());
  }
  return places;
}

ProgramFolder ProgramFolder::Choose(const FolderPlaces& places) {
  ProgramFolder folder;
  if (places.torvaneHome.empty() && HoldsDatabase(places.executableFolder) &&
      ::access(places.executableFolder.c_str(), W_OK) == 0) {
    folder.directory = places.executableFolder;
    return folder;
  }
  folder.directory = places.torvaneHome.empty() ? UserDataFolder(places) : places.torvaneHome;
  if (!folder.directory.empty() && HoldsDatabase(folder.directory)) return folder;
  folder.filled = false;
  folder.shippedFolder = ShippedFolder(places);
  if (folder.directory.empty()) {
    // Neither TORVANE_HOME nor HOME: no user folder to make.
    if (!folder.shippedFolder.empty()) {
      return UseShipped(folder, "HOME is not set, so there is no folder for the database");
    }
    folder.directory = places.executableFolder;
  }
  return folder;
}

ProgramFolder ProgramFolder::Prepare(const FolderPlaces& places) {
  ProgramFolder folder = Choose(places);
  if (folder.filled || folder.shippedFolder.empty()) return folder;
  if (const std::string why = MakeFolders(folder.directory); !why.empty()) {
    return UseShipped(folder, "Cannot make the folder " + folder.directory + " (" + why + ")");
  }
  const std::string why =
      CopyMissingFiles(folder.shippedFolder, folder.directory, {std::string(kMainFile)});
  if (!why.empty()) {
    return UseShipped(
        folder, "Cannot copy the shipped database into " + folder.directory + " (" + why + ")");
  }
  folder.filled = true;
  return folder;
}

std::string CopyMissingFiles(const std::string& from, const std::string& to,
                             const std::vector<std::string>& last) {
  std::error_code error;
  std::vector<std::string> named;
  for (fs::recursive_directory_iterator entry(from, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string relative = fs::path(entry->path()).lexically_relative(from).string();
    const std::string target = to + "/" + relative;
    if (entry->is_directory(error)) {
      if (::mkdir(target.c_str(), kSubfolderMode) != 0 && errno != EEXIST) {
        return relative + ": " + Reason(errno);
      }
      continue;
    }
    if (!entry->is_regular_file(error)) continue;
    if (std::find(last.begin(), last.end(), relative) != last.end()) {
      named.push_back(relative);
      continue;
    }
    if (std::string why = CopyIfMissing(entry->path().string(), target); !why.empty()) {
      return relative + ": " + why;
    }
  }
  if (error) return from + ": " + error.message();
  for (const std::string& relative : named) {
    if (std::string why = CopyIfMissing(from + "/" + relative, to + "/" + relative); !why.empty()) {
      return relative + ": " + why;
    }
  }
  return "";
}

}  // namespace torvane
