// A label of a design: a child zone at its pixel rectangle that may carry text, with its
// own cursor, passing presses and releases to its window.
#pragma once

#include <QLabel>
#include <cstdint>

#include "platform/types.h"

namespace plat::qt {

class Resources;
class WindowWidget;

class LabelWidget final : public QLabel {
 public:
  LabelWidget(WindowWidget& window, int32_t index, const LabelDesign& design, const QRect& rect,
              const QColor& windowBack, Resources& resources);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  WindowWidget& window_;
  int32_t index_;
};

}  // namespace plat::qt
