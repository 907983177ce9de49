#pragma once

#include <string>

namespace torvane {

// Formulas pasted from documents: the middle dot and the bullet-like dots (U+00B7, U+2022,
// U+2219, U+22C5) become ".", subscript digits (U+2080 to U+2089) digits, the minus sign
// (U+2212) "-", the multiplication sign (U+00D7) "*" and the division sign (U+00F7) "/".
// Everything else, other UTF-8 included, stays as it is.
void NormalizePastedCharacters(std::string& text);

}  // namespace torvane
