#pragma once
// The options of the Options menu (all on at every start, never saved) and the configured
// program to start after the reference pages are written.

#include <string>

namespace torvane {

struct Options {
  bool QuickSimplex = true;      // equations are solved without showing the simplex window
  bool UseAbbreviations = true;  // a constant chosen from a list goes in as <NAME>, not its value
  bool ExpandRadicals = true;    // a symbol that is both an element and a radical is the radical
  std::string QuickUrl;
};

}  // namespace torvane
