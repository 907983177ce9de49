#pragma once
// The text of a formula while the reader encodes it. Every edit lies next to the reading position,
// so the text is kept as a gap buffer: the characters before the gap, those after it (nearest
// last) and a rest that no edit has reached yet. An edit then costs its own length, not a move of
// the whole rest of a long formula.

#include <cstddef>
#include <string>
#include <string_view>

namespace torvane {

class FormulaBuffer {
 public:
  explicit FormulaBuffer(std::string text = "") : rest_(std::move(text)) {}

  std::size_t size() const { return before_.size() + after_.size() + UntouchedLength(); }
  // Character pos (0-based, below size()).
  char operator[](std::size_t pos) const {
    if (pos < before_.size()) return before_[pos];
    pos -= before_.size();
    if (pos < after_.size()) return after_[after_.size() - 1 - pos];
    return rest_[restRead_ + pos - after_.size()];
  }

  void Set(std::size_t pos, char c);
  // Removes up to count characters from pos on.
  void Erase(std::size_t pos, std::size_t count = 1);
  void Insert(std::size_t pos, std::string_view text);
  void Replace(std::size_t pos, std::size_t count, std::string_view text) {
    Erase(pos, count);
    Insert(pos, text);
  }
  // Takes the first count characters out of the buffer.
  std::string TakeFront(std::size_t count);
  std::string Text() const;

  // The characters at the end that no edit has reached: a part of the text the buffer was made
  // from, in its place and unchanged.
  std::size_t UntouchedLength() const { return rest_.size() - restRead_; }

 private:
  void MoveGap(std::size_t pos);
  // Removes up to count characters after the gap.
  void DropAfterGap(std::size_t count);

  std::string before_;
  std::string after_;  // nearest the gap last
  std::string rest_;
  std::size_t restRead_ = 0;  // rest_ before this position has gone into the other parts
};

}  // namespace torvane
