#pragma once
// Builds the controls of a design table on a DesignForm: each widget at its design place and size,
// named after its control, visible or hidden as designed, and in the designed tab order.

#include <QWidget>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "forms/ControlSpec.h"
#include "ui/DesignForm.h"
#include "ui/DesignScale.h"

namespace torvane {

struct FormDesign {
  std::span<const ControlSpec> controls;
  // How each control follows an enlarged window (it stays as designed when not given).
  std::function<Follow(std::string_view name)> followOf;
  // A widget of another kind than its ControlKind gives (nullptr: the usual one).
  std::function<QWidget*(const ControlSpec& spec, QWidget* parent)> makeWidget;
  // The place in the tab order of a control the table leaves out of it (-1: none).
  std::function<int(std::string_view name)> extraTabIndexOf;
};

class BuiltForm {
 public:
  BuiltForm(DesignForm& form, const DesignScale& scale, const FormDesign& design);

  QWidget* Widget(std::string_view name) const;
  template <typename W>
  W* Get(std::string_view name) const {
    return static_cast<W*>(Widget(name));
  }

 private:
  QWidget* Make(const ControlSpec& spec, const FormDesign& design);
  void ChainTabOrder(const FormDesign& design);

  DesignForm& form_;
  std::map<std::string, QWidget*, std::less<>> widgets_;
};

}  // namespace torvane
