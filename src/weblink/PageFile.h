#pragma once
// Generated pages and answer files on disk.

#include <string>

namespace torvane {

// Replaces the file at path by text: written beside it (path.tmp-PID-XXXXXX) and renamed into
// place, so a reader never sees half a page. false when it could not be written (the old file
// then stays).
bool WritePageFile(const std::string& path, const std::string& text);

// The whole file, "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

bool FileExists(const std::string& path);

}  // namespace torvane
