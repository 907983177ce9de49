#include "text/ReplaceAll.h"

#include "text/ReplaceRepeatedly.h"

namespace torvane {
namespace {

// Guards against rewriting that never settles (a replacement that keeps forming new
// occurrences); far beyond any text this program handles.
constexpr std::size_t kMaxTextLength = std::size_t{1} << 24;
constexpr std::size_t kMaxReplacements = std::size_t{1} << 24;

void ReplaceEachOnce(std::string& text, std::string_view search, std::string_view replacement) {
  if (text.find(search) == std::string::npos) return;
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(search, from);
    if (at == std::string::npos) break;
    result.append(text, from, at - from);
    result.append(replacement);
    from = at + search.size();
  }
  result.append(text, from, std::string::npos);
  text = std::move(result);
}

}  // namespace

void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement) {
  if (search.empty()) return;
  if (replacement.find(search) != std::string_view::npos) {
    const std::string_view marker(&kReplaceMarker, 1);
    if (search == marker) {
      // The marker cannot stand in for itself: one pass gives the intended result.
      ReplaceEachOnce(text, search, replacement);
      return;
    }
    ReplaceAll(text, search, marker);
    ReplaceEachOnce(text, marker, replacement);
    return;
  }
  // Only a rewrite that never settles meets the guards; the text then keeps what was done.
  (void)ReplaceRepeatedly(text, search, replacement, CompareCase::Exact, kMaxTextLength,
                          kMaxReplacements);
}

}  // namespace torvane
