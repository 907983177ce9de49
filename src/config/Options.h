#pragma once
// The options of the Options menu (all on at every start, never saved) and the configured
// program to start after the reference pages are written.

#include <string>
#include <string_view>

#include "text/TextBasics.h"

namespace torvane {

// An on/off setting written as text (an INI key, a request field): 1, -1, Yes, True or On, in
// any case, is on; anything else, an empty text included, is off.
inline bool IsSwitchedOn(std::string_view text) {
  text = TrimBlanks(text);
  for (std::string_view on : {"1", "-1", "yes", "true", "on"}) {
    if (EqualsIgnoringCase(text, on)) return true;
  }
  return false;
}

struct Options {
  bool QuickSimplex = true;      // equations are solved without showing the simplex window
  bool UseAbbreviations = true;  // a constant chosen from a list goes in as <NAME>, not its value
  bool ExpandRadicals = true;    // a symbol that is both an element and a radical is the radical
  std::string QuickUrl;
};

}  // namespace torvane
