// Helpers of the real-display tests: pumping until something shows, screenshots of the
// root window, looks at windows from the X server's side, and hand-built outlines.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "platform/types.h"
#include "platform/window.h"
#include "tools/common/xcb/connection.h"
#include "tools/common/xcb/window_record.h"

namespace desk {

// The Qt backend of the session, also while a test puts another backend in front of it.
plat::qt::QtBackend& Backend();
void SetBackend(plat::qt::QtBackend& backend);
bool HaveDisplay();

// Pumps the backend for `ms`, or until `done` holds; returns whether it held.
void PumpFor(int ms);
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// The screen's pixels as the X server holds them.
QImage Grab(const QRect& area);
// Writes a PNG of the area to $TARO_SHOT_DIR (if set), for looking at.
void Keep(const QImage& image, const char* name);

// Runs a shell command, returning its standard output.
std::string Run(const std::string& command);
uint64_t XWindowOf(const plat::Window& w);
QWidget& WidgetOf(const plat::Window& w);
// xdotool: moves the pointer (waiting until it is there) and clicks or presses.
void PointerTo(int x, int y);
void Click(int x, int y, int button = 1, const char* modifier = nullptr);
void Keys(const char* keys);

// A region record (header and rectangles) for these rectangles.
std::vector<uint8_t> Record(std::span<const plat::Rect> rects);
extern const std::vector<plat::Rect> kStandingFigure;  // 20 rectangles, 207 pixels
inline constexpr plat::XForm kIdentity{1, 0, 0, 1, 0, 0};
bool InRects(std::span<const plat::Rect> rects, int x, int y);

// Places a window in whole pixels (at 15 twips per pixel, as the desktop runs at 96 dpi).
void Place(plat::Window& w, int x, int y, int width, int height);
// Creates the window's native window, places it, shows it and gives it time to be mapped.
void ShowAt(plat::Window& w, int x, int y, int width, int height, int settleMs = 200);
// Paints a widget of the test's own in one colour and shows it at `place`.
void ShowPainted(QWidget& widget, Qt::GlobalColor colour, QRect place);

// The handlers' log: a plain function per element writes its element's number here.
struct Event {
  int element;
  enum Kind { kDown, kClick } kind;
  int16_t button = 0, shift = 0;
  float x = 0, y = 0;
};
std::vector<Event>& Events();
template <int N>
void Down(int16_t button, int16_t shift, float x, float y) {
  Events().push_back({N, Event::kDown, button, shift, x, y});
}
template <int N>
void Clicked() {
  Events().push_back({N, Event::kClick});
}

// Waits until `count` events have arrived (or a while has passed).
bool WaitForEvents(size_t count, int timeoutMs = 2000);

// From the outside of the toolkit, through the shared X helpers (x_probe.cpp).
xh::Connection& X();
struct CursorImage {
  int width = 0, height = 0, hotX = 0, hotY = 0;
  std::vector<uint32_t> argb;
};
CursorImage CurrentCursor();
// A window's place and size on the root, as the X server has them; empty when it is gone.
QRect XGeometry(uint64_t window);
std::optional<xh::WindowRecord> XRecord(uint64_t window);
// XCB_MAP_STATE_UNMAPPED, _UNVIEWABLE or _VIEWABLE; -1 when the window is gone.
int XMapState(uint64_t window);
// The work area the window manager publishes; invalid when it publishes none.
QRect XWorkArea();
// The window as the server has it, for a failure's message.
std::string XDescribe(uint64_t window);
// A full-screen, unmanaged window of another client, at the bottom of the stack, as a
// window manager may keep one under its own windows; gone with the object.
class BottomGuard {
 public:
  BottomGuard();
  ~BottomGuard();
  BottomGuard(const BottomGuard&) = delete;
  BottomGuard& operator=(const BottomGuard&) = delete;
  uint64_t Id() const { return window_; }
  // Whether the guard lies under `window` (a child of the root).
  bool Under(uint64_t window) const;

 private:
  std::unique_ptr<xh::Connection> connection_;  // the other client; its window goes with it
  uint64_t window_ = 0;
};

}  // namespace desk
