#include "ui/ModalViews.h"

#include <algorithm>

namespace torvane {

void ModalViews::Bind(QDialog* dialog, const void* logic) {
  std::erase_if(bindings_, [dialog](const auto& binding) {
    return binding.first.isNull() || binding.first == dialog;
  });
  if (logic != nullptr) bindings_.emplace_back(dialog, logic);
}

QDialog* ModalViews::DialogOf(const void* logic) const {
  // The newest binding wins: a window opened from a window of the same kind comes later.
  for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
    if (!it->first.isNull() && it->second == logic) return it->first.data();
  }
  return nullptr;
}

}  // namespace torvane
