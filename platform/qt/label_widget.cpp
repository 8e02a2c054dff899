/*
 * Builds a design's label as a child widget, fixing its place, colours, font and cursor at
 * construction, and feeds its mouse events into the window's own press and release path.
 */
#include "platform/qt/label_widget.h"

#include <QMouseEvent>

#include "platform/qt/resources.h"
#include "platform/qt/window_widget.h"

namespace plat::qt {

LabelWidget::LabelWidget(WindowWidget& window, const LabelDesign& design, const QRect& rect,
                         const QColor& windowBack, Resources& resources)
    : QLabel(&window), window_(window) {
  setGeometry(rect);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWordWrap(true);
  if (design.text) {
    setText(QString::fromUtf8(design.text));
    setFont(resources.FontOf(design.font ? design.font : window.Design().font,
                             window.Design().kind == WindowKind::kDialog));
  }
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, ToQColor(design.foreColor));
  palette.setColor(QPalette::Window, windowBack);
  setPalette(palette);
  // An opaque label covers what lies beneath it with the window's colour.
  setAutoFillBackground(!design.transparent);
  if (design.cursor) setCursor(resources.CursorOf(*design.cursor));
}

void LabelWidget::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // The event's position counts from the label's corner, and pos() shifts it to the window's: (3,
  // 4) in a label at (50, 20) arrives as (53, 24).
  window_.Pressed(*e, pos());
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  window_.Released(*e, pos());
}

}  // namespace plat::qt
