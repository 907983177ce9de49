/*
 * Record appends to a list kept oldest first, and Older and Newer step one index through it; an
 * index equal to the list's size means no recall is under way.
 */
#include "forms/EntryLineHistory.h"

#include "text/TextBasics.h"

namespace torvane {

void EntryLineHistory::Record(std::string_view line) {
  if (!TrimBlanks(line).empty() && (lines_.empty() || lines_.back() != line)) {
    if (lines_.size() == kMostLines) lines_.erase(lines_.begin());
    lines_.emplace_back(line);
  }
  recalled_ = lines_.size();
  typed_.clear();
}

std::optional<std::string> EntryLineHistory::Older(std::string_view current) {
  if (recalled_ > lines_.size()) recalled_ = lines_.size();
  if (recalled_ == 0) return std::nullopt;
  // Saved only on the first step back, since later current may hold a recalled line.
  if (recalled_ == lines_.size()) typed_ = current;
  --recalled_;
  return lines_[recalled_];
}

std::optional<std::string> EntryLineHistory::Newer() {
  if (recalled_ >= lines_.size()) return std::nullopt;
  ++recalled_;
  if (recalled_ == lines_.size()) return typed_;
  return lines_[recalled_];
}

}  // namespace torvane
