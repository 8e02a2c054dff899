// The parts of a window that only dialogs and the modal calls use: caption, icon,
// modality, the keys, the close box, the modal loop and the pop-up menu.
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

#include "platform/qt/handler_scope.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/resources.h"
#include "platform/qt/window_widget.h"

namespace plat::qt {
namespace {

// The Motif hints, which every window manager reads for what it offers on a frame.
struct MotifHints {
  uint32_t flags, functions, decorations;
  int32_t inputMode;
  uint32_t status;
};
constexpr uint32_t kMotifFunctions = 1, kMotifDecorations = 2;
constexpr uint32_t kMotifMove = 4, kMotifClose = 32;
constexpr uint32_t kMotifBorder = 2, kMotifTitle = 8, kMotifMenu = 16;

xcb_atom_t Atom(xcb_connection_t* c, std::string_view name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.data()), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

// A fixed dialog frame: a title with the close box, moved but never resized, minimised or
// maximised. The toolkit's own hints always offer a resize (and a resize handle), so ours
// replace them once it has created the window; it writes them only then and when the
// flags change. Its fixed size gives the equal smallest and largest size.
// Its type: a utility window, then a dialog for a window manager that knows no utility.
// KWin ignores the Motif minimise: it offers one on every window it focuses when mapped
// (normal windows and dialogs) and on every window transient for one that is not shown,
// never on a utility window transient for nothing. So the toolkit sees a plain window (it
// makes a dialog without a parent transient for its client leader), and RunModal asks for
// the focus itself. openbox offers a minimise on all but menus and toolbars, whatever asked.
void FixDialogFrame(QWidget& window) {
  auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x || !x->connection()) return;
  xcb_connection_t* c = x->connection();
  const auto id = xcb_window_t(window.winId());
  const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS"), type = Atom(c, "_NET_WM_WINDOW_TYPE");
  if (!motif || !type) return;
  const MotifHints hints{kMotifFunctions | kMotifDecorations, kMotifMove | kMotifClose,
                         kMotifBorder | kMotifTitle | kMotifMenu, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, sizeof hints / 4, &hints);
  const xcb_atom_t types[] = {Atom(c, "_NET_WM_WINDOW_TYPE_UTILITY"),
                              Atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 2, types);
}

}  // namespace

void WindowWidget::SetUpDialog() {
  if (design_.caption) setWindowTitle(QString::fromUtf8(design_.caption));
  if (design_.icon) setWindowIcon(resources_.IconOf(*design_.icon));
  // While a dialog is up the program's other windows take no input.
  setWindowModality(Qt::ApplicationModal);
  setFocusPolicy(Qt::StrongFocus);
  FixDialogFrame(*this);
}

// Only the front end closes a window: the close box is an event like any other.
void WindowWidget::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (!sink_ || design_.kind != WindowKind::kDialog) return;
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
  const QAction* chosen = popup.exec(QCursor::pos());
  return chosen ? chosen->data().toInt() : -1;
}

}  // namespace plat::qt
