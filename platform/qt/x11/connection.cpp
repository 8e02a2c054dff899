// The connection object: binding to the toolkit's connection, the ends on a lost one,
// and the few requests every part of the X code shares.
#include "platform/qt/x11/connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/x11/event_filter.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/wait.h"
#include "platform/qt/x11/xcb_reply.h"

// Xlib only for its I/O error hook; included last, its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace plat::qt::x11 {
namespace {

// Never deleted: the process ends with _Exit, and the server closes what it holds.
Connection* g_instance = nullptr;
// The toolkit's message hook takes no context.
QtMessageHandler g_previousHandler = nullptr;

int OnXlibIoError(Display*) { ConnectionLost(); }

// Qt reports a broken connection as a warning and then exits through the static
// destructors; end before that, with the one line of our own.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && message.contains(QLatin1String("X11 connection broke")))
    ConnectionLost();
  if (g_previousHandler) g_previousHandler(type, context, message);
}

}  // namespace

[[noreturn]] void ConnectionLost() {
  std::fprintf(stderr, "%s: lost the connection to the X server\n", program_invocation_short_name);
  std::fflush(stderr);
  std::_Exit(1);
}

Connection* Connection::Get() { return g_instance; }

Connection::Connection(xcb_connection_t* c) : c_(c) {
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  root_ = screen.root;
  screenWidth_ = screen.width_in_pixels;
  screenHeight_ = screen.height_in_pixels;
  visual_ = RootVisual::Of(screen);
  atoms_ = Atoms::Of(c);
  constexpr char kXwayland[] = "XWAYLAND";
  const auto e = Own(xcb_query_extension_reply(
      c, xcb_query_extension(c, sizeof kXwayland - 1, kXwayland), nullptr));
  rootless_ = e && e->present;
  // XWayland before 23.1 has no extension of its name; its outputs are named for it.
  for (const QScreen* screen : QGuiApplication::screens())
    rootless_ = rootless_ || screen->name().startsWith(QLatin1String("XWAYLAND"));
}

Connection::~Connection() = default;

void Attach() {
  auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (native == nullptr || native->connection() == nullptr) return;  // e.g. offscreen
  if (g_instance && g_instance->Xcb() == native->connection()) return;
  auto* x = new Connection(native->connection());
  g_instance = x;
  XSetIOErrorHandler(OnXlibIoError);
  g_previousHandler = qInstallMessageHandler(OnQtMessage);
  x->filter_ = std::make_unique<EventFilter>(*x);
  qGuiApp->installNativeEventFilter(x->filter_.get());
  x->stacking_ = Stacking::Open(*x);
}

void CheckConnection() {
  if (g_instance && xcb_connection_has_error(g_instance->Xcb())) ConnectionLost();
}

void Flush() {
  if (g_instance) xcb_flush(g_instance->Xcb());
}

QTimer& Connection::LookTimer() {
  if (!lookTimer_) {
    lookTimer_ = std::make_unique<QTimer>();
    lookTimer_->setSingleShot(true);
    lookTimer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(lookTimer_.get(), &QTimer::timeout, [] { Look(); });
  }
  return *lookTimer_;
}

WindowRecord* Connection::Find(xcb_window_t w) const {
  const auto it = windows_.find(w);
  return it == windows_.end() ? nullptr : it->second;
}

void Connection::AskAsPager(xcb_window_t w, xcb_atom_t type, std::initializer_list<uint32_t> data) const {
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = w;
  ev.type = type;
  std::copy(data.begin(), data.end(), ev.data.data32);
  xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
}

xcb_window_t Connection::TopLevelOf(xcb_window_t w) const {
  for (int depth = 0; depth < 16; ++depth) {
    const auto tree = Own(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
    if (!tree) return 0;
    if (tree->parent == root_ || tree->parent == XCB_NONE) return w;
    w = tree->parent;
  }
  return 0;
}

}  // namespace plat::qt::x11
