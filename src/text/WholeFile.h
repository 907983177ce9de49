#pragma once
// The one way the program reads a whole file: opened without waiting (a FIFO in a file's place
// cannot hang it), checked to be a regular file, read to its end.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace torvane {

enum class SymbolicLinks {
  Follow,
  Refuse,  // a link in the file's own place is not read (files others may plant links for)
};

// The whole content of the regular file at path; nullopt when it cannot be opened or read, is
// no regular file, or is a symbolic link that links says to refuse. info, when given, receives
// the opened file's status (fstat), which the content belongs to.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path,
                                                       SymbolicLinks links = SymbolicLinks::Follow,
                                                       struct stat* info = nullptr);

// The rest of an open file, read to its end; sizeHint (the size fstat gave) sizes the first
// read. nullopt on a read error.
[[nodiscard]] std::optional<std::string> ReadToEnd(int fd, off_t sizeHint);

// Writes all of content to fd, going on after interrupted or partial writes; false on an error.
[[nodiscard]] bool WriteWhole(int fd, std::string_view content);

}  // namespace torvane
