// XWayland under sway posts a press from its relative-pointer device, whose place is not
// the pointer's: the pointer then jumps to that place, so its own press goes elsewhere and
// we hear only the device's event at our window, which the toolkit drops as every
// device's. Each device event comes with the pointer's own for the same moment when that
// reaches us too, just before or after it; one still alone 20 ms later is handed over.
#include "platform/qt/x11/device_press.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <deque>
#include <optional>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/window_record.h"
#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {
namespace {

struct Button {
  uint8_t detail;
  xcb_timestamp_t time;
  bool press;
  friend bool operator==(const Button&, const Button&) = default;
};

struct Lone {
  Button button;
  xcb_window_t window;
  QPointF at, root;  // device pixels of the window and of the screen
  Qt::KeyboardModifiers mods;
};

std::deque<Lone> g_lone;  // in the order they came
std::optional<Button> g_pointers;  // the pointer's own last button event
Qt::MouseButtons g_down;           // held by the presses handed over

Qt::MouseButton ButtonOf(uint8_t detail) {
  switch (detail) {
    case 1: return Qt::LeftButton;
    case 2: return Qt::MiddleButton;
    case 3: return Qt::RightButton;
    default: return Qt::NoButton;
  }
}

Qt::KeyboardModifiers ModsOf(uint32_t x) {
  Qt::KeyboardModifiers m;
  if (x & XCB_MOD_MASK_SHIFT) m |= Qt::ShiftModifier;
  if (x & XCB_MOD_MASK_CONTROL) m |= Qt::ControlModifier;
  if (x & XCB_MOD_MASK_1) m |= Qt::AltModifier;
  return m;
}

uint8_t XInputOpcode(xcb_connection_t* c) {
  static const uint8_t opcode = [c] {
    constexpr char kName[] = "XInputExtension";
    const auto e = Own(
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr));
    return e && e->present ? e->major_opcode : uint8_t(0);
  }();
  return opcode;
}

void HandOver(Button which) {
  const auto it = std::find_if(g_lone.begin(), g_lone.end(),
                               [&](const Lone& l) { return l.button == which; });
  if (it == g_lone.end()) return;  // the pointer's own came after all
  const Lone lone = *it;
  g_lone.erase(it);
  const Connection* x = Connection::Get();
  const WindowRecord* r = x ? x->Find(lone.window) : nullptr;
  QWindow* window = r ? r->Widget().windowHandle() : nullptr;
  const Qt::MouseButton b = ButtonOf(lone.button.detail);
  if (!window || b == Qt::NoButton) return;
  if (lone.button.press) g_down |= b;
  else g_down &= ~b;
  const qreal k = window->devicePixelRatio();
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
      window, lone.button.time, lone.at / k, lone.root / k, g_down, b,
      lone.button.press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, lone.mods);
}

}  // namespace

void NoteDeviceButton(const Connection& x, const xcb_generic_event_t& e) {
  const auto& g = reinterpret_cast<const xcb_ge_generic_event_t&>(e);
  if (g.extension != XInputOpcode(x.Xcb()) ||
      (g.event_type != XCB_INPUT_BUTTON_PRESS && g.event_type != XCB_INPUT_BUTTON_RELEASE))
    return;
  const auto& b = reinterpret_cast<const xcb_input_button_press_event_t&>(e);
  if (b.flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED) return;
  const Button button{uint8_t(b.detail), b.time, g.event_type == XCB_INPUT_BUTTON_PRESS};
  // The pointer's own event names the device it came from; a device's own names itself.
  if (b.deviceid != b.sourceid) {
    g_pointers = button;
    std::erase_if(g_lone, [&](const Lone& l) { return l.button == button; });
    if (button.press) g_down |= ButtonOf(button.detail);
    else g_down &= ~ButtonOf(button.detail);
    return;
  }
  if (g_pointers == button || !x.Find(b.event)) return;
  g_lone.push_back({button, b.event, QPointF(b.event_x / 65536.0, b.event_y / 65536.0),
                    QPointF(b.root_x / 65536.0, b.root_y / 65536.0), ModsOf(b.mods.effective)});
  QTimer::singleShot(20, [button] { HandOver(button); });
}

}  // namespace plat::qt::x11
