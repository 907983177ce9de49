#include "engine/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Scans a decimal number at the start of text (no leading blanks): sign, digits with at most one
// point, optional exponent. Returns the length scanned, 0 when there is no digit in the mantissa.
// With allowBareExponentMarker, an E or D without digits after it is accepted as part of the
// number (as "1E" reads as 1).
std::size_t ScanNumber(std::string_view text, bool allowBareExponentMarker,
                       std::size_t* mantissaEnd) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool anyDigit = false;
  bool point = false;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      anyDigit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (!anyDigit) return 0;
  *mantissaEnd = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t digitsStart = j;
    while (j < text.size() && IsDigit(text[j]))
      ++j;
    if (j > digitsStart) return j;
    if (allowBareExponentMarker) return i + 1;
  }
  return i;
}

// Converts a scanned number (sign, mantissa, optional exponent with E or D) to a double.
double ConvertScanned(std::string_view number, std::size_t mantissaEnd) {
  char stackBuffer[128];
  std::string heapBuffer;
  char* buffer = stackBuffer;
  if (number.size() + 1 > sizeof stackBuffer) {
    heapBuffer.resize(number.size() + 1);
    buffer = heapBuffer.data();
  }
  std::size_t length = 0;
  for (std::size_t i = 0; i < number.size(); ++i) {
    char c = number[i];
    if (i == mantissaEnd) {
      // The exponent marker: D is the old double-precision spelling of E.
      if (i + 1 == number.size()) break;  // a bare marker adds nothing
      c = 'e';
    }
    if (c == '+' && length == 0) continue;  // from_chars takes no leading plus
    buffer[length++] = c;
  }
  buffer[length] = '\0';
  double value = 0;
  auto [end, error] = std::from_chars(buffer, buffer + length, value);
  if (error == std::errc::result_out_of_range || end != buffer + length) {
    // Overflow and underflow: strtod gives the infinity or the zero of the right sign.
    value = std::strtod(buffer, nullptr);
  }
  return value;
}

}  // namespace

double NumberAtStart(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start]))
    ++start;
  text.remove_prefix(start);
  std::size_t mantissaEnd = 0;
  const std::size_t length = ScanNumber(text, true, &mantissaEnd);
  if (length == 0) return 0;
  return ConvertScanned(text.substr(0, length), mantissaEnd);
}

std::optional<double> ParseNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  std::size_t mantissaEnd = 0;
  const std::size_t length = ScanNumber(text, false, &mantissaEnd);
  if (length == 0 || length != text.size()) return std::nullopt;
  const double value = ConvertScanned(text, mantissaEnd);
  if (!std::isfinite(value)) return std::nullopt;  // the conversion overflows
  return value;
}

std::string GeneralNumberText(double value) {
  if (value == 0) return "0";  // also for -0
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  // Formatted as printf's %.15G would, without its locale and format-string overhead.
  char buffer[40];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

}  // namespace torvane
