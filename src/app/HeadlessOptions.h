#pragma once
// The command line of torvane-headless: options that give one server its own address, port and
// answer directory (so that several can share one program folder), then the mode's argument text
// as torvane takes it. Each option stands for its environment variable (TORVANE_LINK_ADDRESS,
// TORVANE_LINK_PORT, TORVANE_ANSWER_DIRECTORY), which the link's settings read over the INI file.

#include <string>
#include <utility>
#include <vector>

namespace torvane {

struct HeadlessOptions {
  bool help = false;
  std::string error;  // "" when the command line is right
  std::vector<std::pair<std::string, std::string>> environment;  // variables the options set
  std::string argumentText;                                      // what follows the options

  // Options come first ("--port 8643" or "--port=8643"); "--" or the first other word ends them.
  // portVariable: TORVANE_LINK_PORT as the environment has it (nullptr when not set), checked
  // too, since a mistyped port would otherwise be ignored.
  static HeadlessOptions Read(int argc, char** argv, const char* portVariable);
};

std::string HeadlessUsageText();

}  // namespace torvane
