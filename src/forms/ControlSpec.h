#pragma once
// The design of a window's control: what a toolkit view needs to build it.

#include <string_view>

namespace torvane {

enum class ControlKind {
  Label,
  TextBox,
  Button,
  ListBox,
  SortedListBox,
  Frame,
  Timer,
  DropDownList,  // a combo box whose text is always one of its items
  ComboBox,      // a combo box with an edit field
};

struct ControlSpec {
  std::string_view name;
  ControlKind kind;
  std::string_view caption;
  // Place and size in twips (15 twips = 1 pixel at 96 dpi); relative to the frame for controls
  // inside one.
  int left, top, width, height;
  int tabIndex;  // -1 = not in the tab order
  bool visibleAtStart;
  std::string_view frame = {};  // the frame that holds the control, if any
};

// A menu of a window's menu bar, or one of its design items.
struct MenuSpec {
  std::string_view name;
  std::string_view caption;
  bool checkedAtStart = false;
};

}  // namespace torvane
