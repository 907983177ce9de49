#pragma once

#include <string>
#include <string_view>

#include "forms/Controls.h"

namespace torvane {

// Replaces the selection of a text box (or inserts at the caret when nothing is selected) by
// text, and returns the whole new text. Caret and selection are left to the caller.
inline std::string ReplaceSelection(TextBox& box, std::string_view text) {
  const std::string current = box.Text();
  const auto start =
      std::min(current.size(), static_cast<std::size_t>(std::max(box.SelStart(), 0)));
  const auto end =
      std::min(current.size(), start + static_cast<std::size_t>(std::max(box.SelLength(), 0)));
  std::string updated = current.substr(0, start);
  updated += text;
  updated += current.substr(end);
  box.SetText(updated);
  return updated;
}

}  // namespace torvane
