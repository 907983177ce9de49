#pragma once
// Checks a Qt window against its design table: each control's widget sits at its design place
// with its design size, and Tab visits the controls in the design's tab order.

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/ControlSpec.h"
#include "ui/DesignScale.h"

namespace torvane::testing_support {

template <typename Specs>
void ExpectDesignPlaces(const Specs& specs, const QWidget& window, const DesignScale& scale) {
  for (const ControlSpec& spec : specs) {
    if (spec.kind == ControlKind::Timer) continue;
    const auto* widget =
        window.findChild<QWidget*>(QString::fromUtf8(spec.name.data(), spec.name.size()));
    ASSERT_NE(widget, nullptr) << spec.name;
    EXPECT_EQ(widget->geometry(), scale.Rect(spec)) << spec.name;
  }
}

// The design names of the controls that take the focus by Tab, in the order the focus chain
// visits them from the first one, and the order the table gives.
struct TabOrders {
  std::vector<std::string> chain;
  std::vector<std::string> design;
};

// extraTabIndexOf gives the tab place of a control the table leaves out of the tab order.
template <typename Specs, typename Extra>
TabOrders TabOrdersOf(const Specs& specs, const QWidget& window, Extra extraTabIndexOf) {
  TabOrders orders;
  std::vector<std::pair<int, std::string>> design;
  std::vector<QWidget*> widgets;
  for (const ControlSpec& spec : specs) {
    const bool focusable =
        spec.kind == ControlKind::TextBox || spec.kind == ControlKind::Button ||
        spec.kind == ControlKind::ListBox || spec.kind == ControlKind::SortedListBox ||
        spec.kind == ControlKind::DropDownList || spec.kind == ControlKind::ComboBox;
    const int tabIndex = spec.tabIndex >= 0 ? spec.tabIndex : extraTabIndexOf(spec.name);
    if (focusable && tabIndex >= 0) design.emplace_back(tabIndex, std::string(spec.name));
  }
  std::sort(design.begin(), design.end());
  for (const auto& [index, name] : design)
    orders.design.push_back(name);
  if (orders.design.empty()) return orders;
  QWidget* first = window.findChild<QWidget*>(QString::fromStdString(orders.design.front()));
  if (first == nullptr) return orders;
  QWidget* widget = first;
  do {
    const std::string name = widget->objectName().toStdString();
    if ((widget->focusPolicy() & Qt::TabFocus) &&
        std::find(orders.design.begin(), orders.design.end(), name) != orders.design.end()) {
      orders.chain.push_back(name);
    }
    widget = widget->nextInFocusChain();
  } while (widget != first && orders.chain.size() <= orders.design.size());
  return orders;
}

}  // namespace torvane::testing_support
