#pragma once
// The About box of the main window.

#include <string>

namespace torvane {

// programDirectory: the folder whose files are in use, named in the text.
inline std::string AboutText(const std::string& programDirectory) {
  return "Nerrith, the chemistry calculator of the Torvane project, may be freely distributed; "
         "its web version is served by the program itself (torvane DDE, then "
         "http://127.0.0.1:8642/ in a browser). Its files are in " +
         programDirectory +
         ". Constant values and examples are stored in TORVANE.INI; feel free to add more! "
         "Calculation results are stored in the clipboard; see TORVANE.TXT for more "
         "information. Comments and suggestions are welcome on the Torvane project's issue "
         "tracker. Enjoy!";
}

}  // namespace torvane
