/*
 * Carries a memory's double through a web form as text and parses it back, using the full digits
 * only while the shown text paired with them still matches.
 */
#include "weblink/FullMemoryValues.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/NumberText.h"
#include "text/Template.h"
#include "text/TextBasics.h"

namespace torvane {

std::string FullValueText(double value) {
  char buffer[40];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17).ptr;
  // to_chars adds no terminating zero, so end bounds the string; the longest result, such as
  // -2.2250738585072014e-308, takes 24 of the 40 characters.
  return std::string(buffer, end);
}

std::string FullValueLine(int number, double value, std::string_view shown) {
  const std::string text = FullValueText(value) + "|" + std::string(TrimBlanks(shown));
  return FillTemplate(text,
                      "<input type='hidden' name='V" + std::to_string(number) + "' value='%%'>");
}

double RestoredMemoryValue(std::string_view fullField, std::string_view shownField) {
  const std::string_view shown = TrimBlanks(shownField);
  // The first bar is the separator, since the number before it holds none; a bar within the shown
  // text stays in the compared part.
  if (const std::size_t bar = fullField.find('|'); bar != std::string_view::npos) {
    if (TrimBlanks(fullField.substr(bar + 1)) == shown) {
      // ParseNumber takes the whole text and refuses an overflowing one.
      if (const std::optional<double> full = ParseNumber(fullField.substr(0, bar))) return *full;
    }
  }
  const double value = NumberAtStart(shown);
  return std::isfinite(value) ? value : 0;
}

}  // namespace torvane
