/*
 * Rounds a command's leading number before testing its range, so 10000.4 is taken as 10000 and
 * 10000.6 refused.
 */
#include "weblink/RequestNumber.h"

#include <cmath>

#include "engine/NumberText.h"

namespace torvane {

std::optional<int> RequestNumberOf(std::string_view text) {
  const double rounded = std::nearbyint(NumberAtStart(text));
  if (!(std::fabs(rounded) <= kMaxRequestNumber)) return std::nullopt;  // NaN and infinities too
  return static_cast<int>(rounded);
}

}  // namespace torvane
