#pragma once
// Escaping of text where it enters a generated page.

#include <string>
#include <string_view>

namespace torvane {

// Whether an apostrophe is written as the entity &#39; too.
enum class Apostrophe { Kept, AsEntity };

// The HTML special characters & < > " (and with Apostrophe::AsEntity ') as entities; nothing
// else changes, blanks included.
std::string HtmlEscaped(std::string_view text, Apostrophe apostrophe);

// A template field's value as the templates write it: blanks at both ends removed, & " < > as
// entities, and the replace marker (see ReplaceAll) as &amp;, since the templates' escaping
// replaces the ampersand through it.
std::string EscapeForTemplate(std::string_view text);

// Text the program writes into a page's own markup: & < > " ' as entities; nothing trimmed, so
// " 5" stays " 5".
std::string EscapeMarkup(std::string_view text);

// Text inside a single-quoted JavaScript string: backslash, both quotes and line breaks
// escaped with a backslash, so the text can never end the string. The result still needs
// EscapeMarkup (or the template's escaping) when it stands in an HTML attribute.
std::string EscapeScriptString(std::string_view text);

}  // namespace torvane
