/*
 * Finds the first character that would stop a text from reading back as the same key, section name
 * or value; keys and section names share one set of name checks and then add their own.
 */
#include "config/IniStorable.h"

namespace torvane {
namespace {

// The explicit length of 3 keeps the NUL in the set; built from the pointer alone, the view would
// end before it.
constexpr std::string_view kLineBreaksAndNul("\r\n\0", 3);

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

std::optional<char> FirstOf(std::string_view text, std::string_view characters) {
  const std::size_t at = text.find_first_of(characters);
  if (at == std::string_view::npos) return std::nullopt;
  return text[at];
}

std::optional<char> RefusedInName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // Line breaks and NUL are looked for first, so " a\r" reports the CR and not the leading blank.
  if (const auto refused = FirstOf(name, kLineBreaksAndNul)) return refused;
  if (IsBlankOrTab(name.front())) return name.front();
  if (IsBlankOrTab(name.back())) return name.back();
  return std::nullopt;
}

}  // namespace

std::optional<char> RefusedInKey(std::string_view key) {
  if (const auto refused = RefusedInName(key)) return refused;
  // RefusedInName also returns nothing for an empty key, and front() below needs at least one
  // character.
  if (key.empty()) return std::nullopt;
  if (key.front() == '[' || key.front() == ';') return key.front();
  return FirstOf(key, "=");
}

std::optional<char> RefusedInSection(std::string_view section) {
  if (const auto refused = RefusedInName(section)) return refused;
  return FirstOf(section, "]");
}

std::optional<char> RefusedInValue(std::string_view value) {
  return FirstOf(value, kLineBreaksAndNul);
}

}  // namespace torvane
