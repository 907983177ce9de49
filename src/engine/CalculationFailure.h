#pragma once
// The one kind of failure of a calculation, kept as data: what went wrong (a Fault) and the name,
// symbol or number it concerns. It becomes text only where it is reported.

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Fault.h"

namespace torvane {

class CalculationFailure : public std::runtime_error {
 public:
  explicit CalculationFailure(Fault kind, std::string detail = {})
      : std::runtime_error(FaultText(kind, detail)), kind_(kind), detail_(std::move(detail)) {}

  Fault Kind() const { return kind_; }
  const std::string& Detail() const { return detail_; }
  // A message is shown as it stands; any other text follows "Can't evaluate this expression: ".
  bool IsMessage() const { return IsMessageFault(kind_); }
  std::string Text() const { return what(); }

 private:
  Fault kind_;
  std::string detail_;
};

// Ends the calculation in progress with a failure of this kind.
[[noreturn]] inline void Raise(Fault kind, std::string detail = {}) {
  throw CalculationFailure(kind, std::move(detail));
}

// The value, when it is a finite number; an overflow otherwise.
inline double RequireFinite(double value) {
  if (!std::isfinite(value)) Raise(Fault::Overflow);
  return value;
}

}  // namespace torvane
