#pragma once
// What a new user asks the command line first: how to use it, and which version it is.

#include <string>
#include <string_view>

namespace torvane {

// "--help" or "-h": the usage text; "--version": the version line. Both end the program.
bool IsHelpRequest(std::string_view argumentText);
bool IsVersionRequest(std::string_view argumentText);
std::string UsageText();
std::string VersionText();

}  // namespace torvane
