#pragma once
// Key codes and selection lengths that the windows' handlers share.

namespace torvane {

inline constexpr int kEnterKey = 13;
// A selection length that reaches past the end of any entry: selects the whole text.
inline constexpr int kSelectAll = 1000;

}  // namespace torvane
