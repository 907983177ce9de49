#pragma once

#include <string>
#include <string_view>

namespace torvane {

// What the command line asks for: the exact, case-sensitive argument text decides.
enum class CommandLineMode { Interactive, ReferencePages, CalculateClipboard, CalculateText };
CommandLineMode ModeOf(std::string_view argumentText);

// The argument text: all arguments joined by single blanks.
std::string ArgumentText(int argc, char** argv);

}  // namespace torvane
