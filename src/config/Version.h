/*
 * Holds the version text that Form_Load appends to the window caption.
 */
#pragma once

#include <string_view>

namespace torvane {

inline constexpr std::string_view kVersionLabel = "0.1";

}  // namespace torvane
