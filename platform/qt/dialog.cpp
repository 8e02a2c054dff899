// The parts of a window that only dialogs use: caption, icon, modality, the default
// button, the keys and the close box.
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/qt/handler_scope.h"
#include "platform/qt/resources.h"
#include "platform/qt/window_widget.h"

namespace plat::qt {

void WindowWidget::SetUpDialog() {
  if (design_.caption) setWindowTitle(QString::fromUtf8(design_.caption));
  if (design_.icon) setWindowIcon(resources_.IconOf(*design_.icon));
  // While a dialog is up the program's other windows take no input.
  setWindowModality(Qt::ApplicationModal);
  setFocusPolicy(Qt::StrongFocus);
}

void WindowWidget::ButtonClicked(int32_t index) {
  if (!owner_) return;
  HandlerScope scope;
  owner_->DeliverButtonClick(index);
}

// Only the owner closes a window: the close box is an event like any other.
void WindowWidget::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (!owner_ || design_.kind != WindowKind::kDialog) return;
  HandlerScope scope;
  owner_->DeliverCloseBox();
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (defaultButton_ && defaultButton_->isEnabled()) defaultButton_->click();
      e->accept();
      return;
    case Qt::Key_Escape:  // no cancel button: Escape does nothing
      e->accept();
      return;
    default:
      QWidget::keyPressEvent(e);
  }
}

void WindowWidget::RunModal(QEventLoop& loop) {
  if (!owner_) return;
  modalLoop_ = &loop;
  raise();
  activateWindow();
  if (defaultButton_) defaultButton_->setFocus(Qt::ActiveWindowFocusReason);
  loop.exec();
}

}  // namespace plat::qt
