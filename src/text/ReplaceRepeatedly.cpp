#include "text/ReplaceRepeatedly.h"

#include <algorithm>
#include <vector>

#include "text/TextBasics.h"

namespace torvane {
namespace {

// The text is read from the left into a finished part that never holds an occurrence; the first
// occurrence to appear is therefore the leftmost of the whole text. It is taken off the finished
// part, and the replacement is read next, before the rest of the text, so that occurrences it
// forms with what stands before or after it are found too.
class LeftmostRewrite {
 public:
  LeftmostRewrite(const std::string& text, std::string_view search, std::string_view replacement,
                  CompareCase compare)
      : text_(text), search_(search), replacement_(replacement), compare_(compare) {
    done_.reserve(text.size());
  }

  // Reads on until an occurrence has been replaced (true) or everything is read (false).
  bool ReplaceNext() {
    while (true) {
      char c;
      if (!copies_.empty()) {
        std::size_t& read = copies_.back();
        // Characters that cannot end an occurrence go over at once.
        const std::size_t end = NextPossibleEndInReplacement(read);
        done_.append(replacement_, read, end - read);
        read = end;
        if (read == replacement_.size()) {
          copies_.pop_back();
          continue;
        }
        c = replacement_[read++];
      } else {
        if (!SkipToPossibleEnd()) return false;
        c = text_[read_++];
      }
      done_ += c;
      if (EndsWithSearch()) {
        done_.resize(done_.size() - search_.size());
        if (!replacement_.empty()) copies_.push_back(0);
        return true;
      }
    }
  }

  // The whole text as it stands.
  std::string Result() {
    for (auto copy = copies_.rbegin(); copy != copies_.rend(); ++copy) {
      done_.append(replacement_.substr(*copy));
    }
    done_.append(text_, read_, std::string::npos);
    return std::move(done_);
  }

 private:
  char Key(char c) const { return compare_ == CompareCase::Upper ? UpperAscii(c) : c; }

  // Copies the characters that cannot end an occurrence; false when the text is all read.
  bool SkipToPossibleEnd() {
    const char last = search_.back();
    std::size_t next = NextOf(last, nextLast_);
    if (compare_ == CompareCase::Upper && LowerAscii(last) != last) {
      next = std::min(next, NextOf(LowerAscii(last), nextLowerLast_));
    }
    done_.append(text_, read_, next - read_);
    read_ = next;
    return read_ < text_.size();
  }

  // The first position at or after from of a character of the replacement that can end an
  // occurrence (the replacement's length for none).
  std::size_t NextPossibleEndInReplacement(std::size_t from) const {
    for (std::size_t at = from; at < replacement_.size(); ++at) {
      if (Key(replacement_[at]) == search_.back()) return at;
    }
    return replacement_.size();
  }

  // The next position of c from the reading position on (the text's length for none), found
  // again only once the reading has passed the one found before.
  std::size_t NextOf(char c, std::size_t& found) const {
    if (found != kUnknown && found >= read_) return found;
    found = std::min(text_.find(c, read_), text_.size());
    return found;
  }

  bool EndsWithSearch() const {
    if (done_.size() < search_.size()) return false;
    const std::size_t start = done_.size() - search_.size();
    for (std::size_t i = search_.size(); i-- > 0;) {
      if (Key(done_[start + i]) != search_[i]) return false;
    }
    return true;
  }

  const std::string& text_;
  std::string_view search_;
  std::string_view replacement_;
  CompareCase compare_;
  std::string done_;
  std::size_t read_ = 0;
  std::vector<std::size_t> copies_;  // read positions in the replacements being read, newest last
  static constexpr std::size_t kUnknown = std::string::npos;
  std::size_t nextLast_ = kUnknown;
  std::size_t nextLowerLast_ = kUnknown;
};

}  // namespace

bool ReplaceRepeatedly(std::string& text, std::string_view search, std::string_view replacement,
                       CompareCase compare, std::size_t maxLength, std::size_t maxReplacements) {
  if (search.empty()) return true;
  // Most texts hold no occurrence at all: they are left without a copy.
  if (compare == CompareCase::Exact && text.find(search) == std::string::npos) return true;
  LeftmostRewrite rewrite(text, search, replacement, compare);
  std::size_t length = text.size();
  for (std::size_t replacements = 1; rewrite.ReplaceNext(); ++replacements) {
    length = length - search.size() + replacement.size();
    if (replacements > maxReplacements || length > maxLength) {
      text = rewrite.Result();
      return false;
    }
  }
  text = rewrite.Result();
  return true;
}

}  // namespace torvane
