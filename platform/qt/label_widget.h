// A label of a design: a child zone at its pixel rectangle that may carry text, with its
// own cursor, passing presses and releases on to its window at the window's own pixels
// (the front end tells which zone they hit).
#pragma once

#include <QLabel>

#include "platform/types.h"

namespace plat::qt {

class Resources;
class WindowWidget;

class LabelWidget final : public QLabel {
 public:
  LabelWidget(WindowWidget& window, const LabelDesign& design, const QRect& rect,
              const QColor& windowBack, Resources& resources);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  WindowWidget& window_;
};

}  // namespace plat::qt
