/*
 * Decides whether a folder may hold answer pages, makes it when missing and writes pages into it.
 * WriteAnswerPage repeats the check for each page, so a folder whose owner or permissions have
 * changed since PrepareAnswerFolder takes no more.
 */
#include "weblink/AnswerFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "weblink/PageFile.h"

namespace torvane {
namespace {

constexpr mode_t kAnswerPageMode = 0600;

// "answers/a.htm" gives "answers", "/a.htm" gives "/" and "a.htm" gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string AnswerFolderProblem(const std::string& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return "the answer folder " + folder + " is missing";
  if (!S_ISDIR(info.st_mode)) return "the answer folder " + folder + " is no folder";
  if (info.st_uid != ::geteuid()) {
    return "the answer folder " + folder + " belongs to another user";
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return "the answer folder " + folder + " may be written by other users";
  }
  return "";
}

std::string PrepareAnswerFolder(const std::string& folder) {
  std::error_code ignored;
  // An error here needs no report: mkdir then fails as well.
  std::filesystem::create_directories(FolderOf(folder), ignored);
  // Something already there keeps its mode and is left to AnswerFolderProblem to judge.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return "the answer folder " + folder + " cannot be made";
  }
  return AnswerFolderProblem(folder);
}

bool WriteAnswerPage(const std::string& path, const std::string& text) {
  if (!AnswerFolderProblem(FolderOf(path)).empty()) return false;
  return WritePageFile(path, text, kAnswerPageMode);
}

}  // namespace torvane
