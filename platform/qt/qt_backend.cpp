#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/qt/desktop_scale.h"
#include "platform/qt/handler_scope.h"
#include "platform/qt/wayland/usable_area_watch.h"
#include "platform/qt/window_widget.h"
#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/managed_sprite.h"
#include "platform/qt/x11/maximised_area.h"
#include "platform/qt/x11/shell_input.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/wait.h"
#include "platform/qt/x11/work_area.h"
#include "platform/qt/x11/xsettings.h"

namespace plat::qt {
namespace {

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

QtBackend::QtBackend() {
  // Windows come and go; none of them ends the program by closing.
  QApplication::setQuitOnLastWindowClosed(false);
  x11::Attach();
  ReadPublishedDpi();
  ReadScreen();
  drawnWatch_ = std::make_unique<wayland::UsableAreaWatch>([this] { ReadScreen(); });
  auto follow = [this](QScreen* screen) {
    if (!screen) return;
    QObject::connect(screen, &QScreen::geometryChanged, &context_, [this] { ReadScreen(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, &context_, [this] { ReadScreen(); });
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &context_, [this] { ReadScreen(); });
  };
  follow(QGuiApplication::primaryScreen());
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &context_,
                   [this, follow](QScreen* s) { follow(s); ReadScreen(); });
  // The other monitors and the whole screen's size are facts too.
  QObject::connect(qApp, &QGuiApplication::screenAdded, &context_, [this] { ReadScreen(); });
  QObject::connect(qApp, &QGuiApplication::screenRemoved, &context_, [this] { ReadScreen(); });
}

QtBackend::~QtBackend() {
  for (WindowWidget* w : graveyard_) delete w;
  for (WindowWidget* w : leaving_) delete w;
}

// Device pixels are the toolkit's pixels: it scales nothing. The game works at the logical 96 dpi
// of a scaled desktop, 15 twips a logical pixel, each logical pixel k device pixels; the
// toolkit's logical DPI is the desktop's Xft.dpi (96 when unset).
void QtBackend::ReadScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The toolkit renders fonts at its own DPI, read once; the desktop's may have changed.
  const double dpi = screen->logicalDotsPerInchY();
  // Where the desktop publishes none: the toolkit's, read at start; 96, the default of a
  // desktop that sets none, once something changed.
  const double published = DesktopDpi(published_).value_or(resourcesEpoch_ != 0 ? 96 : dpi);
  const double desktop = DesktopScale(TakenScaleSources(published),
                                      screen->name().toStdString(),
                                      int(QGuiApplication::screens().indexOf(screen)));
  const int32_t k = WholeScale(desktop);
  resources_.SetScale(k, dpi, desktop);
  const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  screen_ = {.captionPx = titleBar > 0 ? titleBar : int(std::lrint(19 * dpi / 96)),
             .tppX = 15.0f,
             .tppY = 15.0f,
             .scale = k,
             .uiScale = desktop};
  // The toolkit's own work area is no fact: with two screens it gives the whole monitor.
  auto rect = [](const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  };
  desktop_.root = rect(screen->virtualGeometry());
  desktop_.primary = rect(screen->geometry());
  desktop_.others.clear();
  for (const QScreen* other : QGuiApplication::screens())
    if (other != screen) desktop_.others.push_back(rect(other->geometry()));
  ReadWorkArea();
  // A Wayland compositor draws an X window's new outline late, its new size with its
  // contents: under XWayland (Connection::Rootless) sprites at the floor are sent the size
  // of their part. A sprite that grows back keeps its outline, told again at each resize
  // (x11::OutlineAgainAfterResize) for nested mutter.
  const x11::Connection* x = x11::Connection::Get();
  desktop_.outlineLate = x && x->Rootless();
  // Bars a Wayland compositor draws show nowhere on the X side but in its own reports.
  drawnDocks_ = wayland::DocksOutside(wayland::AskUsableAreas(), desktop_.root);
  shellDocks_ = x11::ShellInputDocks();
  docksStale_ = true;
}

void QtBackend::ReadWorkArea() {
  desktop_.workArea = x11::PublishedWorkArea();
  if (!desktop_.workArea) desktop_.workArea = x11::MaximisedArea(desktop_.primary);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!desktop_.workArea && screen && !x11::Connection::Get()) {  // off X11
    const QRect r = screen->availableGeometry();
    desktop_.workArea = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
}

// Asked several times a move: made again only when something under them changed. The
// docks come from the stacking mirror with no round trip unless they may have changed;
// the toolkit does not follow the work area once it has two screens.
const DesktopFacts& QtBackend::Desktop() {
  if (const unsigned long epoch = x11::WorkAreaEpoch(); epoch != workAreaEpoch_) {
    workAreaEpoch_ = epoch;
    ReadWorkArea();
    shellDocks_ = x11::ShellInputDocks();
    docksStale_ = true;
  }
  const unsigned long docks = x11::DocksEpoch();
  if (!docksStale_ && docks == docksEpoch_) return desktop_;
  docksStale_ = false;
  docksEpoch_ = docks;
  x11::ReadDocks(desktop_.docks);
  desktop_.docks.insert(desktop_.docks.end(), drawnDocks_.begin(), drawnDocks_.end());
  desktop_.docks.insert(desktop_.docks.end(), shellDocks_.begin(), shellDocks_.end());
  return desktop_;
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
  x11::AwaitExposures();  // after the sweep: a window it destroyed is not waited for
  QCoreApplication::processEvents();
  Sweep();
  x11::Flush();
  x11::CheckConnection();
}

// The toolkit's own wait: its reader thread wakes it for every X event (input, the root's
// work area and client list, our windows' configure notices), and for a connection that
// broke, which the pump then reports and ends on.
bool QtBackend::WaitForEvent() {
  x11::CheckConnection();
  Sweep();
  // What the watching connection read into its queue while it waited for a reply (a pass's
  // questions about the stacking) wakes nothing, and a new scale heard during the pass, or
  // now, is for the next pass: the wait would hold either until some later event.
  const bool heard = x11::Look();
  if (FollowResources() || heard) return true;
  x11::Flush();  // what the pass sent shows while the program waits
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Sweep();
  FollowResources();
  x11::CheckConnection();
  return true;
}

// The toolkit does not follow a new Xft.dpi in the resource database, nor reads the
// settings manager's. Taken only between the title's passes, so that a round in play
// finishes at the scale it began at. True when the scale changed.
bool QtBackend::FollowResources() {
  const unsigned long epoch = x11::ResourcesEpoch();
  if (epoch == resourcesEpoch_) return false;
  resourcesEpoch_ = epoch;
  ReadPublishedDpi();
  published_.resourcesNewer = !x11::SettingsChangedLast();
  const ScreenInfo before = screen_;
  ReadScreen();
  return screen_.scale != before.scale || screen_.uiScale != before.uiScale;
}

void QtBackend::ReadPublishedDpi() {
  published_.resources = x11::ResourceDpi();
  const x11::PublishedSettings settings = x11::ReadPublishedSettings();
  published_.settings = settings.dpi;
  published_.windowScale = settings.windowScale;
}

void QtBackend::MessageBox(std::string_view text, std::string_view caption) {
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok);
  box.exec();
}

void QtBackend::EndProcess(int code) {
  // Sprites still waiting for the window manager's withdraw are waited for, a short while
  // at most: destroyed with the connection while it still lists them, they would show in
  // task lists as untitled windows until it has let them all go.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  for (;;) {
    std::erase_if(leaving_, [](WindowWidget* w) { return x11::MayDestroy(w->X11()); });
    if (leaving_.empty() || std::chrono::steady_clock::now() >= limit) break;
    x11::SleepWatching(10);
  }
  x11::Flush();
  std::fflush(nullptr);
  std::_Exit(code);  // the server closes every window with the connection
}

std::unique_ptr<NativeWindow> QtBackend::CreateWindow(const WindowDesign& design,
                                                      const Surface& surface,
                                                      const PixelGeometry& geometry,
                                                      InputSink& sink) {
  ++live_;
  return std::make_unique<QtWindow>(*this, design, surface, geometry, sink, resources_);
}

void QtBackend::Bury(WindowWidget* widget, bool managedOnce) {
  --live_;
  // A sprite the window manager has managed stays, hidden, until it let it go.
  if (managedOnce) x11::Leaving(widget->X11());
  (managedOnce ? leaving_ : graveyard_).push_back(widget);
  Sweep();
}

void QtBackend::Sweep() {
  if (HandlerScope::Active()) return;
  for (WindowWidget* w : graveyard_) delete w;
  graveyard_.clear();
  std::erase_if(leaving_, [](WindowWidget* w) {
    if (!x11::MayDestroy(w->X11())) return false;
    delete w;
    return true;
  });
  // The loop never runs exec(), so what the toolkit itself deletes later waits for this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace plat::qt
