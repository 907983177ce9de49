#pragma once
// Which dialog shows which secondary window. A view is bound to the logic it reports to (the
// logic is both the window's events and the ModalWindow the platform is asked to show), so that
// ShowModal finds the very dialog of the window given.

#include <QDialog>
#include <QPointer>

#include <typeinfo>
#include <utility>
#include <vector>

namespace torvane {

class ModalViews {
 public:
  // The identity of a polymorphic object whatever base it is seen through: its most derived
  // object's address.
  template <typename T>
  static const void* IdentityOf(const T* object) {
    return object == nullptr ? nullptr : dynamic_cast<const void*>(object);
  }

  // dialog shows the window whose logic has that identity (nullptr unbinds the dialog).
  void Bind(QDialog* dialog, const void* logic);
  // The dialog bound to that logic, nullptr when there is none.
  QDialog* DialogOf(const void* logic) const;

 private:
  std::vector<std::pair<QPointer<QDialog>, const void*>> bindings_;
};

}  // namespace torvane
