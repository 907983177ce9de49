#pragma once
// The About box of the main window.

#include <string>
#include <string_view>

namespace torvane {

// webAddress: where this program serves its web version now, "" when it serves none;
// programDirectory: the folder whose files are in use.
inline std::string AboutText(std::string_view webAddress, std::string_view programDirectory) {
  const std::string served = webAddress.empty()
                                 ? "(torvane DDE, then its Link Port on this computer in a browser)"
                                 : "(now at " + std::string(webAddress) + " in a browser)";
  return "Nerrith, the chemistry calculator of the Torvane project, may be freely distributed; "
         "its web version is served by the program itself " +
         served + ". Its files are in " + std::string(programDirectory) +
         ". Constant values and examples are stored in TORVANE.INI; feel free to add more! "
         "Calculation results are stored in the clipboard; see TORVANE.TXT for more "
         "information. Comments and suggestions are welcome on the Torvane project's issue "
         "tracker. Enjoy!";
}

}  // namespace torvane
