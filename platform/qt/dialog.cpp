// The parts of a window that only dialogs and the modal calls use: caption, icon,
// modality, the keys, the close box, the modal loop and the pop-up menu.
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

#include "platform/qt/handler_scope.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/resources.h"
#include "platform/qt/window_widget.h"
#include "platform/qt/x11/dialog_frame.h"
#include "platform/qt/x11/popup_menu.h"
#include "platform/qt/x11/sprite_requests.h"

namespace plat::qt {

void WindowWidget::SetUpDialog() {
  if (design_.caption) setWindowTitle(QString::fromUtf8(design_.caption));
  if (design_.icon) setWindowIcon(resources_.IconOf(*design_.icon));
  // While a dialog is up the program's other windows take no input.
  setWindowModality(Qt::ApplicationModal);
  setFocusPolicy(Qt::StrongFocus);
  x11::FixedDialogFrame(x11_);
}

// Only the front end closes a window: the close box, or the window manager's close of a
// managed sprite (WM_DELETE_WINDOW), is an event like any other.
void WindowWidget::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (!sink_) return;
  HandlerScope scope;
  sink_->CloseBox();
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      e->accept();
      if (sink_) {
        HandlerScope scope;
        sink_->DialogKeyPressed(e->key() == Qt::Key_Escape ? DialogKey::kEscape : DialogKey::kEnter);
      }
      return;
    default:
      QWidget::keyPressEvent(e);
  }
}

// The front end destroys this window from a handler that runs inside the loop; the loop
// then ends, and nothing of `this` may be touched after it.
void QtWindow::RunModal() {
  QEventLoop loop;
  modalLoop_ = &loop;
  QtBackend& backend = backend_;
  widget_->raise();
  widget_->activateWindow();
  if (widget_->defaultButton_) widget_->defaultButton_->setFocus(Qt::ActiveWindowFocusReason);
  loop.exec();
  backend.Sweep();
}

int32_t QtWindow::TrackPopupMenu(const Menu& menu) {
  QMenu popup;
  popup.setFont(widget_->resources_.ToolkitFont(popup.font()));  // ordinary toolkit UI
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const char* text = menu.items[i].text ? menu.items[i].text : "";
    if (std::string_view(text) == "-")
      popup.addSeparator();
    else
      popup.addAction(QString::fromUtf8(text))->setData(int(i));
  }
  x11::MarkPopupMenu(uint32_t(popup.winId()));
  x11::YieldClaimedPress(widget_->X11());
  const QAction* chosen = popup.exec(QCursor::pos());
  return chosen ? chosen->data().toInt() : -1;
}

}  // namespace plat::qt
