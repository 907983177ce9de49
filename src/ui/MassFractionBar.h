#pragma once
// A horizontal bar of a formula's mass fractions: one segment per element, as wide as its share
// of the molar mass, each in its own colour and marked with its symbol where it fits. Screen
// readers read the fractions from its description.

#include <QColor>
#include <QWidget>

#include <vector>

#include "chemistry/Composition.h"

namespace torvane {

class MassFractionBar : public QWidget {
 public:
  explicit MassFractionBar(QWidget* parent = nullptr);

  void SetComposition(const Composition& composition);
  // The colour of the element at that place of the formula.
  static QColor ColourOf(std::size_t place);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ElementShare> elements_;
};

}  // namespace torvane
