/*
 * Holds the design of the main window as constant tables. The in-memory windows search kControls
 * and kOptionItems by name and copy captions, visibility and check marks into their members when
 * they are built. The names therefore act as keys and must agree with the strings in the
 * constructors and in ControlNamed. Nothing here changes at run time, so a later caption lives in
 * the control and not in these tables.
 */
#pragma once
// The main window as designed: caption, size, controls and menu bar.

#include <array>

#include "forms/ControlSpec.h"

namespace torvane::main_window {

// The leading space is part of the caption and reaches the window unchanged.
inline constexpr std::string_view kDesignCaption = " Nerrith";
// The in-memory windows do not use these four values, as they have no place or size.
inline constexpr int kLeft = 690, kTop = 1620, kWidth = 8280, kHeight = 4845;
// The design caption of resultLabel and errorLabel: read back as the number 0 until a result
// replaces it.
inline constexpr std::string_view kResultPlaceholder = "txtX";

// The size must follow the number of rows: a row too many does not compile, but a missing one
// leaves a blank spec at the end. The final flag of a row is the starting visibility, so the
// result and error labels stay hidden until the logic shows them. "txtX" and "txtE" share one
// placeholder caption.
inline constexpr std::array<ControlSpec, 14> kControls{{
    {"Label1", ControlKind::Label, "Enter calculation(s) separated by semicolons", 240, 120, 6435,
     255, 2, true},
    {"entryline", ControlKind::TextBox, "", 240, 360, 4455, 795, 0, true},
    {"Calculate", ControlKind::Button, "Calculate", 2880, 1200, 1815, 255, 10, true},
    {"lstKey", ControlKind::SortedListBox, "", 4800, 0, 3495, 1395, 9, false},
    {"Label2", ControlKind::Label,
     "Left-click on a memory line to retrieve value; double click for formula", 270, 1560, 6495,
     255, 3, true},
    {"memories", ControlKind::ListBox, "", 240, 1800, 7935, 2190, -1, true},
    {"LblX", ControlKind::Label, "x =", 240, 4080, 375, 255, 4, false},
    {"txtX", ControlKind::Label, kResultPlaceholder, 630, 4080, 3135, 255, 5, false},
    {"lblE", ControlKind::Label, "err =", 3840, 4080, 495, 255, 7, false},
    {"txtE", ControlKind::Label, kResultPlaceholder, 4320, 4080, 2535, 255, 6, false},
    {"lblClip", ControlKind::Label, "Clipboard:", 240, 4440, 6495, 255, 8, false},
    {"lstLink", ControlKind::ListBox, "", 1620, 1260, 1095, 225, 11, false},
    {"lnkWWW", ControlKind::Label, "lnkWWW", 120, 1260, 855, 195, 12, false},
    {"Timer1", ControlKind::Timer, "", 0, 0, 0, 0, -1, false},
}};

// Menu bar, left to right: the menus and their design items ("" = separator-free end).
using torvane::MenuSpec;
// An ampersand marks the letter that opens a menu from the keyboard. "Co&ntributed" uses the n
// because "&Constants" already has the C.
inline constexpr std::array<MenuSpec, 6> kMenus{{
    {"mnuFile", "&File"},
    {"mnuOptions", "&Options"},
    {"mnuExamples", "&Examples"},
    {"mnuConstants", "&Constants"},
    {"mnuContributed", "Co&ntributed"},
    {"mnuAbout", "&About"},
}};
// These rows give no check state, so that member keeps the default of MenuSpec.
inline constexpr std::array<MenuSpec, 3> kFileItems{
    {{"mnuReset", "&Reset"}, {"mnuModify", "&Modify Database"}, {"mnuExit", "E&xit"}}};
// The third value is the check mark at start. The in-memory main windows look these rows up by
// name, so their order matters to a menu but not to that lookup.
inline constexpr std::array<MenuSpec, 4> kOptionItems{{
    {"optQuick", "&Quick Simplex", true},
    {"optCodes", "&Constants as Abbreviations", true},
    {"optRadicals", "&Expand Radical such as 'Ac'", false},
    {"optInputDigits", "&Digits from Input", false},
}};

}  // namespace torvane::main_window
