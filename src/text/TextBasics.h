#pragma once
// Small text helpers with the program's own meaning of "blank": the space character only.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

inline constexpr char kListSeparator = '\0';
inline constexpr std::string_view kCrLf = "\r\n";

inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}
// Blanks and tabs at both ends removed, as the INI files' lines are read.
inline std::string_view TrimBlanksAndTabs(std::string_view text) {
  const auto blankOrTab = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blankOrTab(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blankOrTab(text.back()))
    text.remove_suffix(1);
  return text;
}
inline std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  return text;
}
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// Whether the text from position at on begins with word (at must not lie beyond the text).
inline bool StartsWithAt(std::string_view text, std::size_t at, std::string_view word) {
  return text.substr(at).starts_with(word);
}

// The value of a hexadecimal digit (either case), -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The items of a list written with commas, blanks or tabs between them; empty ones are dropped.
inline std::vector<std::string> ListItems(std::string_view text) {
  std::vector<std::string> items;
  std::string item;
  for (const char c : text) {
    if (c == ',' || c == ' ' || c == '\t') {
      if (!item.empty()) items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

// The text without any blank (other white space, such as tabs, stays).
inline std::string RemoveSpaces(std::string_view text) {
  std::string result(text);
  std::erase(result, ' ');
  return result;
}

// ASCII case mapping; other bytes (UTF-8 included) pass unchanged.
constexpr char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
// The order of a sorted list: letter case does not count.
inline bool SortsBeforeIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

inline std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    c = UpperAscii(c);
  return result;
}
inline std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    c = LowerAscii(c);
  return result;
}
inline void MakeUpperCase(std::string& text) {
  for (char& c : text)
    c = UpperAscii(c);
}
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace torvane
