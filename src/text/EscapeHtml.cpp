/*
 * Escapes text in one pass into a new string, so the ampersand of an entity just written is not
 * escaped again. The two markup variants share HtmlEscaped, while script strings have their own
 * backslash rules.
 */
#include "text/EscapeHtml.h"

#include <algorithm>

#include "text/ReplaceAll.h"
#include "text/TextBasics.h"

namespace torvane {

std::string HtmlEscaped(std::string_view text, Apostrophe apostrophe) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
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
        result += apostrophe == Apostrophe::AsEntity ? "&#39;" : "'";
        break;
      default:
        result += c;
    }
  }
  return result;
}

std::string EscapeForTemplate(std::string_view text) {
  std::string field(TrimBlanks(text));
  // Must precede the escaping: the marker becomes an ampersand here and then &amp; like one typed
  // as such.
  std::replace(field.begin(), field.end(), kReplaceMarker, '&');
  return HtmlEscaped(field, Apostrophe::Kept);
}

std::string EscapeMarkup(std::string_view text) {
  return HtmlEscaped(text, Apostrophe::AsEntity);
}

std::string EscapeScriptString(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      // The backslash needs escaping as well: a backslash and an apostrophe in the input give four
      // characters, so neither undoes the other's escape.
      case '\\':
        result += "\\\\";
        break;
      case '\'':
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
