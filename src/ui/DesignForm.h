#pragma once
// The client area of a designed window: its controls sit at their design places; when the
// window is enlarged beyond its design size, each control moves and grows by its shares of the
// extra width and height.

#include <QWidget>

#include <vector>

namespace torvane {

// How a control follows an enlarged window: the shares (0 to 1) of the extra width and height
// by which it moves right and down, and by which it grows wider and taller.
struct Follow {
  double moveX = 0, moveY = 0, growX = 0, growY = 0;
};

class DesignForm : public QWidget {
 public:
  DesignForm(QSize designSize, QWidget* parent = nullptr);

  // Places widget (a child of this form, or of a frame on it) at its design rectangle.
  void Place(QWidget* widget, QRect designRect, Follow follow = {});

  QSize sizeHint() const override { return designSize_; }
  QSize minimumSizeHint() const override { return designSize_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Placement {
    QWidget* widget;
    QRect designRect;
    Follow follow;
  };
  void Apply(const Placement& placement) const;

  QSize designSize_;
  std::vector<Placement> placements_;
};

}  // namespace torvane
