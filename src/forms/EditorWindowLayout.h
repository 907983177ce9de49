#pragma once
// The Modify Database window as designed: caption, size, controls and menu bar. The elements of
// a control array are named with their index ("txtINFO(0)").

#include <array>

#include "forms/ControlSpec.h"

namespace torvane::editor_window {

inline constexpr std::string_view kCaption = "Modify Database";
inline constexpr int kWidth = 7890, kHeight = 4080;

inline constexpr std::array<ControlSpec, 14> kControls{{
    {"Label1", ControlKind::Label, "Category:", 300, 300, 975, 255, 6, true},
    {"cmbCategory(0)", ControlKind::DropDownList, "", 1320, 240, 2355, 300, 0, true},
    {"cmbCategory(1)", ControlKind::ComboBox, "cmbCategory", 3840, 240, 2355, 300, 1, true},
    {"Label2", ControlKind::Label, "Abbrev", 360, 780, 1215, 255, 7, true},
    {"Label3", ControlKind::Label, "Value", 2580, 780, 1215, 255, 8, true},
    {"Label4", ControlKind::Label, "Description", 4560, 780, 1215, 255, 9, true},
    {"txtINFO(0)", ControlKind::TextBox, "", 360, 1080, 2235, 315, 2, true},
    {"txtINFO(1)", ControlKind::TextBox, "", 2580, 1080, 1995, 315, 3, true},
    {"txtINFO(2)", ControlKind::TextBox, "", 4560, 1080, 2955, 315, 4, true},
    {"lstINFO", ControlKind::SortedListBox, "", 360, 1380, 7155, 2175, 5, true},
    {"Command1(3)", ControlKind::Button, "OK", 5355, 3645, 1035, 315, 13, true},
    {"Command1(2)", ControlKind::Button, "Delete", 6480, 3645, 1035, 315, 10, true},
    // Save and Cancel: never shown, the File menu's items run them.
    {"Command1(0)", ControlKind::Button, "Save", 360, 3645, 1035, 315, 11, false},
    {"Command1(1)", ControlKind::Button, "Cancel", 1500, 3645, 1035, 315, 12, false},
}};

// Menu bar: one menu and its design items.
inline constexpr std::array<MenuSpec, 1> kMenus{{{"mnuFile", "&File"}}};
inline constexpr std::array<MenuSpec, 2> kFileItems{
    {{"mnuSave", "&Save"}, {"mnuCancel", "&Cancel"}}};

}  // namespace torvane::editor_window
