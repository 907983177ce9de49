#pragma once
// Generated pages and answer files on disk.

#include <sys/types.h>

#include <string>

namespace torvane {

// Replaces the file at path by text with the permission bits mode: written beside it
// (path.tmp-PID-XXXXXX, made anew, never through a link) and renamed into place, so a reader
// never sees half a page and a link in path's place is replaced, not followed. false when it
// could not be written (the old file then stays).
[[nodiscard]] bool WritePageFile(const std::string& path, const std::string& text,
                                 mode_t mode = 0644);

bool FileExists(const std::string& path);

}  // namespace torvane
