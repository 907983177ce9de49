#pragma once
// The MODIFY field of a contribution with all its lines. The query decoding turns every line
// end into a field separator, which would leave only the first line of a form's text area; so
// this field is decoded from the raw request, by the same "+" and percent rules, keeping CR LF.

#include <string>
#include <string_view>

namespace torvane {

// The value of the MODIFY field (after "&" or "?" in raw) up to the next "&" or the protocol
// part (" HTTP") of a request line, decoded, blanks at both ends removed. Falls back to the
// decoded field when raw has no such field.
std::string ModifyFieldOf(std::string_view raw, std::string_view fields);

// "+" as a blank, then percent escapes left to right as the query decoding does them.
std::string DecodeFormValue(std::string_view encoded);

}  // namespace torvane
