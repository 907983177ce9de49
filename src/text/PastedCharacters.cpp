#include "text/PastedCharacters.h"

#include <string_view>

namespace torvane {
namespace {

struct Mapping {
  std::string_view utf8;
  char ascii;
};

constexpr Mapping kMappings[] = {
    {"\xC2\xB7", '.'},     {"\xE2\x80\xA2", '.'}, {"\xE2\x88\x99", '.'}, {"\xE2\x8B\x85", '.'},
    {"\xE2\x88\x92", '-'}, {"\xC3\x97", '*'},     {"\xC3\xB7", '/'},
};

// The length of the sequence at the start of rest and its replacement; 0 when it has none.
std::size_t MatchAt(std::string_view rest, char& ascii) {
  // Subscript digits U+2080 to U+2089: E2 82 80 to E2 82 89.
  if (rest.size() >= 3 && rest[0] == '\xE2' && rest[1] == '\x82' &&
      static_cast<unsigned char>(rest[2]) >= 0x80 && static_cast<unsigned char>(rest[2]) <= 0x89) {
    ascii = static_cast<char>('0' + (static_cast<unsigned char>(rest[2]) - 0x80));
    return 3;
  }
  for (const Mapping& mapping : kMappings) {
    if (rest.substr(0, mapping.utf8.size()) == mapping.utf8) {
      ascii = mapping.ascii;
      return mapping.utf8.size();
    }
  }
  return 0;
}

}  // namespace

void NormalizePastedCharacters(std::string& text) {
  // Every mapped sequence begins with one of these bytes; a line without one is left untouched.
  if (text.find_first_of("\xC2\xC3\xE2") == std::string::npos) return;
  std::string result;
  result.reserve(text.size());
  const std::string_view all(text);
  for (std::size_t i = 0; i < all.size();) {
    char ascii = 0;
    if (const std::size_t length = MatchAt(all.substr(i), ascii); length > 0) {
      result += ascii;
      i += length;
    } else {
      result += all[i++];
    }
  }
  text = std::move(result);
}

}  // namespace torvane
