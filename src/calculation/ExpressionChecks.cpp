#include "calculation/ExpressionChecks.h"

#include "text/TextBasics.h"

namespace torvane {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsWordCharacter(char c) {
  return IsDigit(c) || c == '.' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The letters the evaluator reads as operators wherever they stand, X among them.
bool IsOperatorLetter(char upper) {
  return upper == 'L' || upper == 'N' || upper == 'E' || upper == 'S' || upper == 'M' ||
         upper == 'P' || upper == 'X';
}

// How many letters of the upper-cased word at `at` make one operator: a function's whole name,
// or the one letter.
std::size_t OperatorLength(std::string_view upper, std::size_t at) {
  for (std::string_view name : {"LOG", "LN", "EXP", "SQRT", "SQR", "PH"}) {
    if (StartsWithAt(upper, at, name)) return name.size();
  }
  return 1;
}

// Whether the upper-cased word holds a value that begins with a letter other than an
// operator's: the evaluator reads such a value as 0.
bool HoldsAName(std::string_view upper) {
  for (std::size_t at = 0; at < upper.size();) {
    if (IsOperatorLetter(upper[at])) {
      at += OperatorLength(upper, at);
      continue;
    }
    // A value runs to the next operator; it is a number when it begins with one.
    if (!IsDigit(upper[at]) && upper[at] != '.') return true;
    while (at < upper.size() && !IsOperatorLetter(upper[at]))
      ++at;
  }
  return false;
}

}  // namespace

std::optional<std::string> DecimalCommaIn(std::string_view expression) {
  for (std::size_t comma = expression.find(','); comma != std::string_view::npos;
       comma = expression.find(',', comma + 1)) {
    if (comma + 1 >= expression.size() || !IsDigit(expression[comma + 1])) continue;
    std::size_t begin = comma;
    while (begin > 0 && (IsDigit(expression[begin - 1]) || expression[begin - 1] == '.'))
      --begin;
    std::size_t end = comma + 1;
    while (end < expression.size() && IsDigit(expression[end]))
      ++end;
    return std::string(expression.substr(begin, end - begin));
  }
  return std::nullopt;
}

std::optional<Word> FirstNameThatIsNoNumber(std::string_view expression) {
  for (std::size_t at = 0; at < expression.size();) {
    if (!IsWordCharacter(expression[at])) {
      ++at;
      continue;
    }
    const std::size_t begin = at;
    while (at < expression.size() && IsWordCharacter(expression[at]))
      ++at;
    const std::string_view word = expression.substr(begin, at - begin);
    // A word that begins with a number is that number, whatever follows.
    if (IsDigit(word[0]) || word[0] == '.') continue;
    if (!HoldsAName(UpperCase(word))) continue;
    // "M", a blank and a number is a request already answered by a memory ("wtWT%(O,H2O)"
    // leaves "wtM 1"): the name is what stands before it.
    std::size_t length = at - begin;
    if (length > 1 && (word.back() == 'M' || word.back() == 'm') && at < expression.size() &&
        expression[at] == ' ') {
      --length;
    }
    return Word{begin, length};
  }
  return std::nullopt;
}

}  // namespace torvane
