/*
 * Replaces three characters by one byte at each escape, then searches on from the next position.
 */
#include "text/PercentEscapes.h"

namespace torvane {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void DecodePercentEscapes(std::string& text) {
  std::size_t i = text.find('%');
  while (i != std::string::npos && i + 2 < text.size()) {
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    // A lone first digit moves to the low place: "%4G" gives 4. "%G4" gives 4 too, its high digit
    // counting as 0.
    if (low < 0) {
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
