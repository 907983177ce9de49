/*
 * Maps an exception to a CalculationFailure by its runtime type.
 */
#include "engine/CalculationFailure.h"

#include <new>

namespace torvane {

CalculationFailure FailureOf(const std::exception& fault) {
  // Copied whole, so a step or position already set survives.
  if (const auto* failure = dynamic_cast<const CalculationFailure*>(&fault)) return *failure;
  if (dynamic_cast<const std::bad_alloc*>(&fault) != nullptr) {
    return CalculationFailure(Fault::OutOfMemory);
  }
  if (dynamic_cast<const std::out_of_range*>(&fault) != nullptr) {
    return CalculationFailure(Fault::IndexOutOfRange);
  }
  // For other types, what() becomes the detail.
  return CalculationFailure(Fault::Unexpected, fault.what());
}

}  // namespace torvane
