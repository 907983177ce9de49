#pragma once

#include <string>
#include <string_view>

namespace torvane {

// What the command line asks for: the exact, case-sensitive argument text decides.
enum class CommandLineMode { Interactive, ReferencePages, CalculateClipboard, CalculateText };
CommandLineMode ModeOf(std::string_view argumentText);

// The argument text: all arguments joined by single blanks.
std::string ArgumentText(int argc, char** argv);

// "-" alone: entry lines from standard input; "-f FILE": from FILE. Read from the arguments
// themselves, so a file name may hold blanks.
struct LineInput {
  enum class Source { None, StandardInput, File, Malformed } source = Source::None;
  std::string path;  // Source::File only
};
LineInput LineInputOf(int argc, char** argv);

}  // namespace torvane
