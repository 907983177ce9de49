/*
 * Rewrites percent escapes within the string itself, which shrinks by two characters for each.
 */
#include "text/PercentEscapes.h"

#include "text/TextBasics.h"

namespace torvane {

void DecodePercentEscapes(std::string& text) {
  std::size_t i = text.find('%');
  while (i != std::string::npos && i + 2 < text.size()) {
    int high = HexDigitValue(text[i + 1]);
    int low = HexDigitValue(text[i + 2]);
    if (low < 0) {
      // For "%4G" the 4 moves to the low place, giving code 4.
      low = high;
      high = -1;
    }
    if (low >= 0) {
      const int code = 16 * (high < 0 ? 0 : high) + low;
      if (code > 0) text.replace(i, 3, 1, static_cast<char>(code));
    }
    i = text.find('%', i + 1);
  }
}

}  // namespace torvane
