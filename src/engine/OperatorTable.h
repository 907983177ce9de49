#pragma once
// The three parallel operator tables of the evaluator: one character per operator, its
// precedence and its class. An operator's code is its 1-based position in kOperatorCodes.

#include <string_view>

namespace torvane {

inline constexpr std::string_view kOperatorCodes = "(+-*/)LNES@^M&_=!%P========";
inline constexpr std::string_view kOperatorPrecedence = "122334555567899AB5500000000";
inline constexpr std::string_view kOperatorClass = "022220111122111011100000000";
static_assert(kOperatorCodes.size() == 27 && kOperatorPrecedence.size() == 27 &&
              kOperatorClass.size() == 27);

enum OperatorCode : int {
  kOpOpen = 1,
  kOpAdd = 2,
  kOpSubtract = 3,
  kOpMultiply = 4,
  kOpDivide = 5,
  kOpClose = 6,
  kOpLog = 7,
  kOpLn = 8,
  kOpExp = 9,
  kOpSqrt = 10,
  kOpDecimalExponent = 11,
  kOpPower = 12,
  kOpMemory = 13,
  kOpUnaryPlus = 14,
  kOpUnaryMinus = 15,
  kOpEquals = 16,
  kOpFactorial = 17,
  kOpPercent = 18,
  kOpPh = 19,
  kOpSentinel = 20,
};

// Precedences compare as characters: "0" < ... < "9" < "A" < "B".
constexpr char PrecedenceOf(int code) {
  return kOperatorPrecedence[code - 1];
}
constexpr char ClassOf(int code) {
  return kOperatorClass[code - 1];
}
constexpr char CharacterOf(int code) {
  return kOperatorCodes[code - 1];
}

// 1-based position of text in kOperatorCodes (its first occurrence), 0 when absent.
constexpr int OperatorCodeOf(std::string_view text) {
  if (text.empty()) return 0;
  // Numbers are the common multi-character tokens, and no operator contains a digit.
  if (text.size() > 1 && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return 0;
  const auto position = kOperatorCodes.find(text);
  return position == std::string_view::npos ? 0 : static_cast<int>(position) + 1;
}

}  // namespace torvane
