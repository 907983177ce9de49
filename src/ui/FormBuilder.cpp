/*
 * Turns the rows of a design table into widgets. For each row the constructor calls Make, which
 * tries the design's own hook before UsualWidget, then places the result and enters it in
 * widgets_. Widget and ChainTabOrder read that map, so the tab order is chained only after both
 * passes.
 */
#include "ui/FormBuilder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

#include "ui/DesignList.h"
#include "ui/QtText.h"
#include "ui/QtTextBox.h"

namespace torvane {
namespace {

QWidget* UsualWidget(const ControlSpec& spec, QWidget* parent) {
  const QString caption = ToQt(spec.caption);
  switch (spec.kind) {
    case ControlKind::Label: {
      auto* label = new QLabel(caption, parent);
      // By default a label guesses its format, and a caption that looks like markup would be shown
      // as rich text.
      label->setTextFormat(Qt::PlainText);
      return label;
    }
    case ControlKind::TextBox: {
      auto* edit = new FieldEdit(parent);
      edit->setText(caption);
      return edit;
    }
    case ControlKind::Button:
      return new QPushButton(caption, parent);
    case ControlKind::ListBox:
    case ControlKind::SortedListBox:
      return new DesignList(parent);
    case ControlKind::Frame:
      return new QGroupBox(caption, parent);
    case ControlKind::DropDownList:
      return new QComboBox(parent);
    case ControlKind::ComboBox: {
      auto* box = new QComboBox(parent);
      // Must come before setEditText, which needs the edit field this creates.
      box->setEditable(true);
      box->setEditText(caption);
      return box;
    }
    case ControlKind::Timer:
      return nullptr;  // timers belong to the event loop
  }
  return nullptr;
}

}  // namespace

BuiltForm::BuiltForm(DesignForm& form, const DesignScale& scale, const FormDesign& design)
    : form_(form) {
  // Frames first, so that the controls inside them find their parent.
  for (int pass = 0; pass < 2; ++pass) {
    for (const ControlSpec& spec : design.controls) {
      // Pass 0 takes only frames, pass 1 the rest. A frame inside another must follow it in the
      // table, or Widget throws.
      if ((spec.kind == ControlKind::Frame) != (pass == 0)) continue;
      QWidget* widget = Make(spec, design);
      if (widget == nullptr) continue;
      widget->setObjectName(ToQt(spec.name));
      const Follow follow = design.followOf ? design.followOf(spec.name) : Follow{};
      if (spec.frame.empty()) {
        form_.Place(widget, scale.Rect(spec), follow);
      } else {
        // Here the geometry is relative to the frame, and the follow rule is not used: only Place
        // receives it.
        widget->setGeometry(scale.Rect(spec));
      }
      widget->setVisible(spec.visibleAtStart);
      // Names must be unique, as emplace keeps the first widget under a name.
      widgets_.emplace(std::string(spec.name), widget);
    }
  }
  ChainTabOrder(design);
}

QWidget* BuiltForm::Make(const ControlSpec& spec, const FormDesign& design) {
  QWidget* parent = spec.frame.empty() ? &form_ : Widget(spec.frame);
  if (design.makeWidget) {
    if (QWidget* special = design.makeWidget(spec, parent)) return special;
  }
  return UsualWidget(spec, parent);
}

// Throws rather than return nullptr. Get casts the result unchecked, so its caller must name the
// widget's real type.
QWidget* BuiltForm::Widget(std::string_view name) const {
  const auto it = widgets_.find(name);
  if (it == widgets_.end()) throw std::logic_error("no control of that name in the design");
  return it->second;
}

void BuiltForm::ChainTabOrder(const FormDesign& design) {
  std::vector<std::pair<int, QWidget*>> ordered;
  for (const ControlSpec& spec : design.controls) {
    const auto it = widgets_.find(spec.name);
    if (it == widgets_.end() || !(it->second->focusPolicy() & Qt::TabFocus)) continue;
    int tabIndex = spec.tabIndex;
    // The table's own index wins; the hook is asked only when that is negative.
    if (tabIndex < 0 && design.extraTabIndexOf) tabIndex = design.extraTabIndexOf(spec.name);
    if (tabIndex < 0) {
      it->second->setFocusPolicy(Qt::ClickFocus);  // outside the tab order
      continue;
    }
    ordered.emplace_back(tabIndex, it->second);
  }
  // Stable, so controls with equal indices keep their table order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Links neighbours pairwise, first to second, then second to third; fewer than two controls need
  // no link.
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    QWidget::setTabOrder(ordered[i - 1].second, ordered[i].second);
  }
}

}  // namespace torvane
