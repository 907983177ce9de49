#pragma once
// What a new user asks the command line first: how to use it, which folder holds its files, and
// which version it is.

#include <string>
#include <string_view>

#include "config/ProgramFolder.h"

namespace torvane {

// "--help" or "-h": the usage text; "--version": the version line. Both end the program.
bool IsHelpRequest(std::string_view argumentText);
bool IsVersionRequest(std::string_view argumentText);
// folder: the one the program would use (ProgramFolder::Choose), named in the text.
std::string UsageText(const ProgramFolder& folder);
// Where the files are, in a line or two: the folder, and whether it is still to be made.
std::string FolderInUseText(const ProgramFolder& folder);
std::string VersionText();

}  // namespace torvane
