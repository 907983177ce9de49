#pragma once
// The texts that the calculator shows to the user besides its failures (those are in Fault.h).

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

// Driver.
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

// A name in an expression that is no number, with what was likely meant.
inline std::string NameIsNoNumber(std::string_view name) {
  return std::string(name) + " is not a number";
}
inline std::string FormulaIsNoNumber(std::string_view formula) {
  return NameIsNoNumber(formula) + ": for its molar mass write MW(" + std::string(formula) + ")";
}
inline std::string HydrateIsNoNumber(std::string_view formula, std::string_view hydrate) {
  return NameIsNoNumber(formula) + ": for the hydrate write MW(" + std::string(hydrate) + ")";
}

}  // namespace torvane::text
