#include "platform/qt/qt_backend.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/qt/handler_scope.h"
#include "platform/qt/window_widget.h"
#include "platform/qt/x11.h"

namespace plat::qt {
namespace {

WindowWidget* W(NativeWindow w) { return static_cast<WindowWidget*>(w); }

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

QtBackend::QtBackend() {
  // Windows come and go; none of them ends the program by closing.
  QApplication::setQuitOnLastWindowClosed(false);
  x11::Attach();
  ReadScreen();
  auto follow = [this](QScreen* screen) {
    if (!screen) return;
    QObject::connect(screen, &QScreen::geometryChanged, &context_, [this] { ReadScreen(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, &context_, [this] { ReadScreen(); });
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &context_, [this] { ReadScreen(); });
  };
  follow(QGuiApplication::primaryScreen());
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &context_,
                   [this, follow](QScreen* s) { follow(s); ReadScreen(); });
}

QtBackend::~QtBackend() {
  for (WindowWidget* w : graveyard_) delete w;
  for (RectRegion* r : regions_) delete r;
}

void QtBackend::ReadScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect g = screen->geometry();
  origin_ = g.topLeft();
  screenWidth_ = g.width();
  screenHeight_ = g.height();
  availableHeight_ = screen->availableGeometry().height();
  tppX_ = float(1440.0 / screen->logicalDotsPerInchX());
  tppY_ = float(1440.0 / screen->logicalDotsPerInchY());
  const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  caption_ = titleBar > 0 ? titleBar : int(std::lrint(19 * screen->logicalDotsPerInchY() / 96));
}

// A caption and the client area of a full-screen window add up to the work area's height,
// measured from the top, wherever the taskbar is docked.
int32_t QtBackend::SystemMetric(int32_t index) {
  switch (index) {
    case SM_CYCAPTION: return caption_;
    case SM_CYFULLSCREEN: return availableHeight_ - caption_;
    default: return 0;
  }
}

uint32_t QtBackend::TickCount() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void QtBackend::Sleep(uint32_t ms) {
  x11::Flush();  // what was moved before the pause shows during it
  if (ms == 0)
    std::this_thread::yield();
  else if (!x11::SleepWatching(ms))
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void QtBackend::Pump() {
  x11::CheckConnection();
  Sweep();
  QCoreApplication::processEvents();
  Sweep();
  x11::Flush();
  x11::CheckConnection();
}

void QtBackend::MessageBox(std::string_view text, std::string_view caption) {
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok);
  box.exec();
}

void QtBackend::EndProcess(int code) {
  x11::Flush();
  std::fflush(nullptr);
  std::_Exit(code);  // the server closes every window with the connection
}

RectRegion* QtBackend::Live(RegionHandle h) const {
  auto* r = reinterpret_cast<RectRegion*>(h);
  return h && regions_.count(r) ? r : nullptr;
}

RegionHandle QtBackend::CreateRegion(const XForm* xform, uint32_t byteCount, const void* data) {
  std::optional<RectRegion> region = RectRegion::FromRecord(xform, byteCount, data);
  if (!region) return nullptr;
  auto* r = new RectRegion(std::move(*region));
  regions_.insert(r);
  return reinterpret_cast<RegionHandle>(r);
}

bool QtBackend::DeleteRegion(RegionHandle h) {
  RectRegion* r = Live(h);
  if (!r) return false;
  regions_.erase(r);
  delete r;
  return true;
}

bool QtBackend::RectInRegion(RegionHandle h, const Rect& rect) {
  const RectRegion* r = Live(h);
  return r && r->Intersects(rect);
}

// The window system takes the region: its rectangles become the window's mask, and the
// handle is released.
int32_t QtBackend::ApplyRegion(NativeWindow window, RegionHandle h, bool) {
  if (!window) return 0;
  if (!h) {
    W(window)->clearMask();
    return 1;
  }
  RectRegion* r = Live(h);
  if (!r) return 0;
  QRegion outline;
  for (const Rect& rc : r->Rects())
    outline += QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
  W(window)->SetOutline(outline);
  regions_.erase(r);
  delete r;
  return 1;
}

NativeWindow QtBackend::CreateWindow(Window& owner, const WindowDesign& design,
                                     const PixelGeometry& geometry) {
  ++live_;
  return new WindowWidget(owner, design, geometry, resources_, Scale{tppX_, tppY_}, origin_);
}

void QtBackend::DestroyWindow(NativeWindow window) {
  if (!window) return;
  WindowWidget* w = W(window);
  --live_;
  w->Detach();
  graveyard_.push_back(w);
  Sweep();
}

void QtBackend::Sweep() {
  if (HandlerScope::Active()) return;
  for (WindowWidget* w : graveyard_) delete w;
  graveyard_.clear();
  // The loop never runs exec(), so what the toolkit itself deletes later waits for this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtBackend::SetGeometry(NativeWindow window, const PixelGeometry& geometry) {
  W(window)->SetPixelGeometry(geometry, origin_);
}

void QtBackend::SetVisible(NativeWindow window, bool visible) { W(window)->SetShown(visible); }

void QtBackend::Raise(NativeWindow window) { W(window)->Raise(); }

void QtBackend::SetBackColor(NativeWindow window, Color color) { W(window)->SetBackColor(color); }

void QtBackend::SetPicture(NativeWindow window, const Picture* picture) {
  W(window)->SetPicture(picture);
}

void QtBackend::ClearSurface(NativeWindow window) { W(window)->ClearSurface(); }

void QtBackend::DrawText(NativeWindow window, int32_t xPx, int32_t yPx, std::string_view utf8,
                         Color color) {
  W(window)->DrawText(xPx, yPx, FromUtf8(utf8), color);
}

int32_t QtBackend::TextWidthPx(NativeWindow window, std::string_view utf8) {
  return W(window)->TextWidth(FromUtf8(utf8));
}

int32_t QtBackend::TextHeightPx(NativeWindow window) { return W(window)->TextHeight(); }

void QtBackend::SetLine(NativeWindow window, int32_t index, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2) {
  W(window)->SetLine(index, QLine(x1, y1, x2, y2));
}

void QtBackend::RunModal(NativeWindow window) {
  QEventLoop loop;
  W(window)->RunModal(loop);
  Sweep();
}

int32_t QtBackend::TrackPopupMenu(NativeWindow, const Menu& menu) {
  QMenu popup;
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
