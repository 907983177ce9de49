#pragma once
// The client area of a designed window: its controls sit at their design places; when the
// window is enlarged beyond its design size, each control follows the edges it is anchored to.

#include <QWidget>

#include <vector>

namespace torvane {

// How a control follows the extra width (X) and height (Y) of an enlarged window.
enum Anchor : unsigned {
  kFixed = 0,
  kMoveX = 1u << 0,
  kMoveY = 1u << 1,
  kGrowX = 1u << 2,
  kGrowY = 1u << 3,
};

class DesignForm : public QWidget {
 public:
  DesignForm(QSize designSize, QWidget* parent = nullptr);

  // Places widget (a child of this form, or of a frame on it) at its design rectangle.
  void Place(QWidget* widget, QRect designRect, unsigned anchors = kFixed);

  QSize sizeHint() const override { return designSize_; }
  QSize minimumSizeHint() const override { return designSize_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Placement {
    QWidget* widget;
    QRect designRect;
    unsigned anchors;
  };
  void Apply(const Placement& placement) const;

  QSize designSize_;
  std::vector<Placement> placements_;
};

}  // namespace torvane
