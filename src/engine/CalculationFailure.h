#pragma once
// The one kind of failure of a calculation. Code that detects a failure stores the text to show
// in ErrorMessage (when it has one) and throws this; the handler of the calculation that started
// the work reports it. The description names the underlying fault ("division by zero", ...), for
// the generic report when ErrorMessage is empty.

#include <stdexcept>
#include <string>

namespace torvane {

class CalculationFailure : public std::runtime_error {
 public:
  explicit CalculationFailure(const std::string& description) : std::runtime_error(description) {}
  std::string Description() const { return what(); }
};

}  // namespace torvane
