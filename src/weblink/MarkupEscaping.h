#pragma once
// Escaping of user-supplied text where it enters a generated page.

#include <string>
#include <string_view>

namespace torvane {

// Text shown in a page: & < > " ' as entities; nothing trimmed, so " 5" stays " 5".
std::string EscapeMarkup(std::string_view text);

// Text inside a single-quoted JavaScript string: backslash, both quotes and line breaks
// escaped with a backslash, so the text can never end the string. The result still needs
// EscapeMarkup (or the template's escaping) when it stands in an HTML attribute.
std::string EscapeScriptString(std::string_view text);

}  // namespace torvane
