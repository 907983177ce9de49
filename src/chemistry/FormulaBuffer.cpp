/*
 * Edits first move the gap to their position, then append to before_ or drop what follows the gap.
 * The text reads as before_, after_ backwards, then rest_ from restRead_ on; rest_ is consumed by
 * advancing restRead_, not by rewriting it.
 */
#include "chemistry/FormulaBuffer.h"

#include <algorithm>

namespace torvane {

void FormulaBuffer::MoveGap(std::size_t pos) {
  while (before_.size() > pos) {
    after_ += before_.back();
    before_.pop_back();
  }
  while (before_.size() < pos) {
    if (after_.empty()) {
      // Whole stretches of the untouched rest move at once.
      const std::size_t count = std::min(pos - before_.size(), UntouchedLength());
      // Only correct with after_ empty, as its characters precede the rest.
      before_.append(rest_, restRead_, count);
      restRead_ += count;
      // A pos beyond the end stops here; the loop would otherwise never finish.
      if (count == 0) return;
    } else {
      before_ += after_.back();
      after_.pop_back();
    }
  }
}

void FormulaBuffer::DropAfterGap(std::size_t count) {
  const std::size_t fromAfter = std::min(count, after_.size());
  after_.resize(after_.size() - fromAfter);
  // Dropping 3 with 1 character in after_ skips 2 of the rest.
  restRead_ += std::min(count - fromAfter, UntouchedLength());
}

void FormulaBuffer::Set(std::size_t pos, char c) {
  if (pos < before_.size()) {
    before_[pos] = c;
  } else if (pos - before_.size() < after_.size()) {
    after_[after_.size() - 1 - (pos - before_.size())] = c;
  } else {
    // The character moves into before_ as its last one, so pos must be below size().
    MoveGap(pos + 1);
    before_.back() = c;
  }
}

void FormulaBuffer::Erase(std::size_t pos, std::size_t count) {
  if (pos >= size()) return;
  MoveGap(pos);
  DropAfterGap(count);
}

void FormulaBuffer::Insert(std::size_t pos, std::string_view text) {
  MoveGap(std::min(pos, size()));
  before_.append(text);
}

std::string FormulaBuffer::TakeFront(std::size_t count) {
  MoveGap(std::min(count, size()));
  std::string front = std::move(before_);
  // A moved-from string has unspecified content, so it is emptied explicitly.
  before_.clear();
  return front;
}

std::string FormulaBuffer::Text() const {
  std::string text = before_;
  text.append(after_.rbegin(), after_.rend());
  text.append(rest_, restRead_, std::string::npos);
  return text;
}

}  // namespace torvane
