/*
 * Both functions copy the text byte by byte and replace only the listed characters, so UTF-8
 * sequences pass unchanged.
 */
#include "weblink/MarkupEscaping.h"

namespace torvane {

std::string EscapeMarkup(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        // Output is not scanned again, so a text that already holds "&lt;" becomes "&amp;lt;" and
        // is shown as typed.
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      case '\'':
        result += "&#39;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

std::string EscapeScriptString(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\':
        result += "\\\\";
        break;
      case '\'':
        // "it's" becomes "it\'s"; EscapeMarkup then makes it "it\&#39;s" for an attribute.
        result += "\\'";
        break;
      case '"':
        result += "\\\"";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\r':
        result += "\\r";
        break;
      default:
        result += c;
    }
  }
  return result;
}

}  // namespace torvane
