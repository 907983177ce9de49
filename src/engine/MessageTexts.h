#pragma once
// Every text that the calculator shows to the user, kept in one place.

#include <string>
#include <string_view>

namespace torvane::text {

// Steps of the arithmetic, named in ErrorMessage while they run.
inline constexpr std::string_view kOverflowError = "overflow error";
inline constexpr std::string_view kDivideError = "divide error";
inline constexpr std::string_view kExponentiationError = "exponentiation error";
inline constexpr std::string_view kLogError = "log error";
inline constexpr std::string_view kSquareRootError = "square root error";
inline constexpr std::string_view kFactorialError = "factorial error";

inline constexpr std::string_view kCantEvaluate = "Can't evaluate this expression: ";

inline std::string OperatorNotAllowed(char op) {
  return std::string("Operator ") + op + " not allowed";
}

// Descriptions of the underlying faults, shown after kCantEvaluate when no step was named.
inline constexpr std::string_view kFaultOverflow = "overflow";
inline constexpr std::string_view kFaultDivisionByZero = "division by zero";
inline constexpr std::string_view kFaultInvalidArgument = "invalid argument";
inline constexpr std::string_view kFaultMemoryOutOfRange = "memory number out of range";
inline constexpr std::string_view kFaultUnmatchedClosing = "unmatched closing parenthesis";
inline constexpr std::string_view kFaultTooManyValues = "too many pending values";
inline constexpr std::string_view kFaultTooManyOperators = "too many pending operators";
inline constexpr std::string_view kFaultStackBottom = "operator stack exhausted";
inline constexpr std::string_view kFaultNotANumber = "the value is not a number";
inline constexpr std::string_view kFaultTooManyCounts =
    "more than 149 numbers and symbols in one part of the formula";
inline constexpr std::string_view kFaultAtomicNumberTooLarge =
    "elements beyond number 255 of the table cannot be used in formulas";
inline constexpr std::string_view kFaultFormulaTooDeep = "the formula is nested too deeply";
inline constexpr std::string_view kFaultRadicalsDoNotEnd =
    "the radicals of the formula expand without end";
inline constexpr std::string_view kFaultZeroWhole = "the whole formula adds up to 0";

// Driver.
inline constexpr std::string_view kUnmatchedParentheses = "Unmatched parentheses ()";
inline constexpr std::string_view kUnmatchedConstantBrackets = "Unmatched constant brackets <>";

inline std::string DigitsConfirmation(int digits) {
  return "Future calculations will be displayed on the list and placed in the clipboard with " +
         (digits == 0 ? std::string("all") : std::to_string(digits)) +
         " significant digits. All results are always saved as double precision numbers, "
         "however (15 significant digits).";
}

inline constexpr std::string_view kLogFilePrompt = "Enter a log file name";
inline constexpr std::string_view kLogFileTitle = "testing";
// The platform's counterpart of the scratch folder the trace file is proposed in.
inline constexpr std::string_view kLogFileProposal = "/tmp/dv.log";

inline std::string LogFileClosed(std::string_view name) {
  return "file " + std::string(name) + " closed";
}

// Preprocessing.
inline std::string ConstantNotFound(std::string_view name) {
  return "constant " + std::string(name) + " not found";
}
inline std::string ConstantRefersToItself(std::string_view name) {
  return "constant " + std::string(name) + " refers to itself";
}
inline constexpr std::string_view kUnclosedParentheses = "unclosed parentheses";

// Chemistry.
inline constexpr std::string_view kCapitalizationRequired =
    "To avoid any ambiguity, correct capitalization for elements is required.";
inline std::string AtomicNumberNotFound(std::string_view symbol) {
  return "Atomic number for " + std::string(symbol) + " not found.";
}
inline std::string NoMassForAtomicNumber(int z) {
  return "No mass for atomic number " + std::to_string(z) + " found";
}

}  // namespace torvane::text
