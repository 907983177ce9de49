#pragma once
// Every way a calculation can fail, and the one table of their texts. A fault is either a
// message (shown as it stands, such as "Unmatched parentheses ()") or a description of the
// underlying fault (shown after "Can't evaluate this expression: ", such as "division by zero").

#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace torvane {

enum class Fault {
  // Descriptions of underlying faults.
  Overflow,
  DivisionByZero,
  InvalidArgument,
  MemoryOutOfRange,
  UnmatchedClosing,
  TooManyValues,
  TooManyOperators,
  StackBottom,
  NotANumber,
  TooManyCounts,
  AtomicNumberTooLarge,
  FormulaTooDeep,
  RadicalsDoNotEnd,
  ZeroWhole,
  ConstantRefersToItself,  // detail: the bracketed name
  TraceFileNotCreated,     // detail: the file name
  OutOfMemory,
  IndexOutOfRange,
  Unexpected,  // detail: what the failure said of itself
  // Messages.
  OperatorNotAllowed,  // detail: the operator
  UnmatchedParentheses,
  UnmatchedConstantBrackets,
  UnclosedParentheses,
  CapitalizationRequired,
  AtomicNumberNotFound,   // detail: the two-character symbol
  NoMassForAtomicNumber,  // detail: the atomic number
  NoSolutionFound,
  MemoryDoesNotExist,  // detail: the memory's number
  NameIsNoNumber,      // detail: the whole text, the name and a hint
  DecimalComma,        // detail: the number as typed with its comma
  EmptyRequest,        // detail: the request, "MW()"
  NoDatabase,          // detail: what is wrong with the main file
};

struct FaultEntry {
  Fault kind;
  bool message;
  // The text is before + detail + after.
  std::string_view before;
  std::string_view after;
};

inline constexpr std::array<FaultEntry, 32> kFaultTable{{
    {Fault::Overflow, false, "overflow", ""},
    {Fault::DivisionByZero, false, "division by zero", ""},
    {Fault::InvalidArgument, false, "invalid argument", ""},
    {Fault::MemoryOutOfRange, false, "memory number out of range", ""},
    {Fault::UnmatchedClosing, false, "unmatched closing parenthesis", ""},
    {Fault::TooManyValues, false, "too many pending values", ""},
    {Fault::TooManyOperators, false, "too many pending operators", ""},
    {Fault::StackBottom, false, "operator stack exhausted", ""},
    {Fault::NotANumber, false, "the value is not a number", ""},
    {Fault::TooManyCounts, false, "more than 149 numbers and symbols in one part of the formula",
     ""},
    {Fault::AtomicNumberTooLarge, false,
     "elements beyond number 255 of the table cannot be used in formulas", ""},
    {Fault::FormulaTooDeep, false, "the formula is nested too deeply", ""},
    {Fault::RadicalsDoNotEnd, false, "the radicals of the formula expand without end", ""},
    {Fault::ZeroWhole, false, "the whole formula adds up to 0", ""},
    {Fault::ConstantRefersToItself, false, "constant ", " refers to itself"},
    {Fault::TraceFileNotCreated, false, "the file ", " cannot be created"},
    {Fault::OutOfMemory, false, "out of memory", ""},
    {Fault::IndexOutOfRange, false, "index out of range", ""},
    {Fault::Unexpected, false, "", ""},
    {Fault::OperatorNotAllowed, true, "Operator ", " not allowed"},
    {Fault::UnmatchedParentheses, true, "Unmatched parentheses ()", ""},
    {Fault::UnmatchedConstantBrackets, true, "Unmatched constant brackets <>", ""},
    {Fault::UnclosedParentheses, true, "unclosed parentheses", ""},
    {Fault::CapitalizationRequired, true,
     "To avoid any ambiguity, correct capitalization for elements is required.", ""},
    {Fault::AtomicNumberNotFound, true, "Atomic number for ", " not found."},
    {Fault::NoMassForAtomicNumber, true, "No mass for atomic number ", " found"},
    {Fault::NoSolutionFound, true, "no solution found", ""},
    {Fault::MemoryDoesNotExist, true, "memory ", " does not exist"},
    {Fault::NameIsNoNumber, true, "", ""},
    {Fault::DecimalComma, true, "", ": write the decimal point as '.'"},
    {Fault::EmptyRequest, true, "", " holds no formula"},
    {Fault::NoDatabase, true, "", ""},
}};

// The table lists every fault once, in the order of the enumeration.
constexpr bool FaultTableInOrder() {
  for (std::size_t i = 0; i < kFaultTable.size(); ++i) {
    if (kFaultTable[i].kind != static_cast<Fault>(i)) return false;
  }
  return true;
}
static_assert(FaultTableInOrder());

constexpr const FaultEntry& FaultEntryOf(Fault kind) {
  return kFaultTable[static_cast<std::size_t>(kind)];
}

constexpr bool IsMessageFault(Fault kind) {
  return FaultEntryOf(kind).message;
}

inline std::string FaultText(Fault kind, std::string_view detail) {
  const FaultEntry& entry = FaultEntryOf(kind);
  std::string text(entry.before);
  text += detail;
  text += entry.after;
  return text;
}

// Names the fault in test output and traces.
inline std::ostream& operator<<(std::ostream& out, Fault kind) {
  return out << FaultText(kind, "...");
}

}  // namespace torvane
