// The toolkit told of a window's place through its platform interface, as a notice from
// the server would tell it, but with no round trip (it would ask for coordinates and
// frame margins after each notice).
#include "platform/qt/toolkit_geometry.h"

#include <QRect>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace plat::qt {

void TellToolkitPlace(QWidget& widget, const QRect& place) {
  QWindow* window = widget.windowHandle();
  QPlatformWindow* platform = window ? window->handle() : nullptr;
  if (!platform) return;
  const QRect native = QHighDpi::toNativeWindowGeometry(place, window);
  if (native == platform->QPlatformWindow::geometry() && window->geometry() == place) return;
  // The base class only keeps the rectangle; the window's own override would send it.
  platform->QPlatformWindow::setGeometry(native);
  // At once, so that the widget's geometry is right before the next request is made.
  QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(window, native);
}

}  // namespace plat::qt
