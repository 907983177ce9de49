#pragma once
// The entry lines of this session, for recalling them with Up and Down as a shell does: Up goes
// to the line entered before the one shown, Down back towards the newest; past the newest the
// text that was being typed when the recall began comes back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

class EntryLineHistory {
 public:
  static constexpr std::size_t kMostLines = 500;

  // A line was entered: it becomes the newest (once, when it equals the newest already) and the
  // recall starts afresh. Blank lines are not kept.
  void Record(std::string_view line);
  // The line before the one recalled last; current is what the entry line holds now, kept for
  // the way back when the recall begins. Nothing when there is no older line.
  std::optional<std::string> Older(std::string_view current);
  // The line after the one recalled last, or the kept text past the newest; nothing when no
  // recall is under way.
  std::optional<std::string> Newer();
  std::size_t Size() const { return lines_.size(); }

 private:
  std::vector<std::string> lines_;  // oldest first
  std::size_t recalled_ = 0;        // index of the line shown; lines_.size() when none is
  std::string typed_;               // the text before the recall began
};

}  // namespace torvane
