#pragma once
// Checks a window's view against its design table: every control the view has shows its design
// caption (or text) and its visibility at start.

#include <gtest/gtest.h>

#include <string>

#include "forms/ControlSpec.h"
#include "forms/Controls.h"

namespace torvane::testing_support {

// The caption of a label or button, the text of a text box or combo box, "" for other controls.
inline std::string ShownText(const Control& control) {
  if (const auto* label = dynamic_cast<const Label*>(&control)) return label->Caption();
  if (const auto* button = dynamic_cast<const Button*>(&control)) return button->Caption();
  if (const auto* box = dynamic_cast<const TextBox*>(&control)) return box->Text();
  if (const auto* combo = dynamic_cast<const ComboBox*>(&control)) return combo->Text();
  return "";
}

// lookup(name) gives the view's control of that name or nullptr; returns how many it had.
template <typename Specs, typename Lookup>
int ExpectViewMatchesLayout(const Specs& specs, Lookup lookup) {
  int found = 0;
  for (const ControlSpec& spec : specs) {
    const Control* control = lookup(spec.name);
    if (control == nullptr) continue;
    ++found;
    EXPECT_EQ(control->Visible(), spec.visibleAtStart) << spec.name;
    if (spec.kind == ControlKind::Label || spec.kind == ControlKind::Button ||
        spec.kind == ControlKind::TextBox || spec.kind == ControlKind::DropDownList ||
        spec.kind == ControlKind::ComboBox) {
      EXPECT_EQ(ShownText(*control), spec.caption) << spec.name;
    }
  }
  return found;
}

}  // namespace torvane::testing_support
