/*
 * Fixed design data for one window: a caption, an outer size and a table of controls that refer to
 * their container by name.
 */
#pragma once
// The Simplex Calculation window as designed.

#include <array>

#include "forms/ControlSpec.h"

namespace torvane::simplex_window {

inline constexpr std::string_view kCaption = "Simplex Calculation";
inline constexpr int kWidth = 7365, kHeight = 4020;

// Controls that name simplex_frame are placed relative to it: Label4 has top 360 although the
// frame itself starts at 720. The frame stands before its children. The numbers 1 to 5 run from
// entry_x0 to cmd_save, and -1 marks the rest. Adding a control means raising the 12 as well.
inline constexpr std::array<ControlSpec, 12> kControls{{
    {"label_formula", ControlKind::Label, "", 360, 240, 5415, 375, -1, true},
    {"simplex_frame", ControlKind::Frame, "Simplex calculation data", 120, 720, 6615, 2415, -1,
     true},
    {"Label4", ControlKind::Label, "starting guess for x?", 720, 360, 1815, 285, -1, true,
     "simplex_frame"},
    {"entry_x0", ControlKind::TextBox, "", 2640, 360, 1935, 285, 1, true, "simplex_frame"},
    {"Label5", ControlKind::Label, "initial step?", 720, 840, 1815, 285, -1, true, "simplex_frame"},
    {"entry_xinit", ControlKind::TextBox, "", 2640, 840, 1935, 285, 2, true, "simplex_frame"},
    {"label_x", ControlKind::Label, "x =", 600, 1440, 3975, 255, -1, true, "simplex_frame"},
    {"label_error", ControlKind::Label, "error =", 600, 1680, 3975, 255, -1, true, "simplex_frame"},
    {"label_step", ControlKind::Label, "step =", 600, 1920, 3975, 255, -1, true, "simplex_frame"},
    {"cmd_ok", ControlKind::Button, "OK", 4800, 840, 1455, 375, 3, true, "simplex_frame"},
    {"cmd_cancel", ControlKind::Button, "Cancel", 4800, 1320, 1455, 375, 4, true, "simplex_frame"},
    {"cmd_save", ControlKind::Button, "Save", 4800, 1800, 1455, 375, 5, true, "simplex_frame"},
}};

}  // namespace torvane::simplex_window
