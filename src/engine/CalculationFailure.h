#pragma once
// The one kind of failure of a calculation, kept as data: what went wrong (a Fault), the name,
// symbol or number it concerns, and the arithmetic step it happened in. It becomes text only
// where it is reported.

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Fault.h"
#include "engine/MessageTexts.h"

namespace torvane {

class CalculationFailure : public std::runtime_error {
 public:
  explicit CalculationFailure(Fault kind, std::string_view detail = {})
      : std::runtime_error(FaultText(kind, detail)), kind_(kind) {}

  Fault Kind() const { return kind_; }
  // A message is shown as it stands; any other text follows "Can't evaluate this expression: ".
  bool IsMessage() const { return IsMessageFault(kind_); }
  std::string Text() const { return what(); }

  // The arithmetic step that failed names itself ("divide error"); empty outside a named step.
  const std::string& Step() const { return step_; }
  void SetStep(std::string_view step) { step_ = step; }

  // Where in the entry line the failure lies (0-based, the caret goes before it), when that is
  // known: the parentheses check knows it.
  const std::optional<int>& Position() const { return position_; }
  void SetPosition(int position) { position_ = position; }

  // The text the user is shown: the message, else the failing step's name, else
  // "Can't evaluate this expression: " and the description.
  std::string Report() const;

 private:
  Fault kind_;
  std::string step_;
  std::optional<int> position_;
};

inline std::string CalculationFailure::Report() const {
  if (IsMessage()) return Text();
  if (!step_.empty()) return step_;
  return std::string(text::kCantEvaluate) + Text();
}

// Ends the calculation in progress with a failure of this kind.
[[noreturn]] inline void Raise(Fault kind, std::string detail = {}) {
  throw CalculationFailure(kind, std::move(detail));
}

// The failure of any fault that ends a calculation: a CalculationFailure as it is, any other
// (out of memory, an index out of range) as the kind it stands for.
CalculationFailure FailureOf(const std::exception& fault);

// The value, when it is a finite number; an overflow otherwise.
inline double RequireFinite(double value) {
  if (!std::isfinite(value)) Raise(Fault::Overflow);
  return value;
}

}  // namespace torvane
