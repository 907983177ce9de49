#pragma once
// What a private-profile file can hold so that it reads back as written. A refusal names the
// character at fault, so that the user can be told what to change.

#include <optional>
#include <string_view>

namespace torvane {

// The first character that keeps text from being stored as that part of a line, nothing when it
// can be: a line break (CR or LF) or NUL anywhere, and in a name a blank or tab at either end;
// in a key also "=" anywhere and "[" or ";" at its start (it would read back as a section header
// or a comment); in a section name also "]". An empty name has no character at fault: it is
// refused apart.
std::optional<char> RefusedInKey(std::string_view key);
std::optional<char> RefusedInSection(std::string_view section);
std::optional<char> RefusedInValue(std::string_view value);

}  // namespace torvane
