/*
 * Drives a real X desktop for the tests: input goes out through xdotool run in a shell, and the
 * toolkit's events are pumped in this same process so that the effects arrive. Waiting comes down
 * to PumpUntil, which pumps the backend given to SetBackend, so that call has to come first.
 * Places are given in pixels and turned into twips for the window layer. One event list serves the
 * whole process, so a test clears it or counts from its present size.
 */
#include "tests/qt/desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/api.h"
#include "platform/qt/window_widget.h"

namespace desk {

namespace {
plat::qt::QtBackend* g_backend = nullptr;
}  // namespace

plat::qt::QtBackend& Backend() { return *g_backend; }
void SetBackend(plat::qt::QtBackend& backend) { g_backend = &backend; }

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

// Pumps, then tests, then looks at the clock, so the condition is tried at least once even with a
// timeout of 0.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Backend().Pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

QImage Grab(const QRect& area) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

void Keep(const QImage& image, const char* name) {
  if (const char* dir = std::getenv("TARO_SHOT_DIR"))
    image.save(QString::fromUtf8(dir) + "/" + QString::fromUtf8(name) + ".png");
}

// Blocks without pumping until the command ends; gives its standard output, or an empty string if
// it can't be started.
std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

QWidget& WidgetOf(const plat::Window& w) {
  return static_cast<plat::qt::QtWindow*>(w.Native())->Widget();
}

// winId() makes the native window if the widget has none yet.
uint64_t XWindowOf(const plat::Window& w) { return WidgetOf(w).winId(); }

// Waits in-process: xdotool's own wait never ends when the pointer is there already.
void PointerTo(int x, int y) {
  Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
  PumpUntil([x, y] { return QCursor::pos() == QPoint(x, y); }, 2000);
}

void Click(int x, int y, int button, const char* modifier) {
  PointerTo(x, y);
  // One xdotool run holds the modifier around the click: "keydown shift click 1 keyup shift".
  std::string cmd = "xdotool";
  if (modifier) cmd += std::string(" keydown ") + modifier;
  cmd += " click " + std::to_string(button);
  if (modifier) cmd += std::string(" keyup ") + modifier;
  Run(cmd);
}

void Keys(const char* keys) { Run(std::string("xdotool key ") + keys); }

namespace {
void PutLE32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
}  // namespace

// A header of eight 32-bit values (32 bytes), then 16 bytes a rectangle: kStandingFigure's 20 give
// 352 bytes, bounds 2, 0, 13, 32.
std::vector<uint8_t> Record(std::span<const plat::Rect> rects) {
  plat::Rect bound = rects.empty() ? plat::Rect{0, 0, 0, 0} : rects.front();
  for (const plat::Rect& r : rects) {
    bound.left = std::min(bound.left, r.left);
    bound.top = std::min(bound.top, r.top);
    bound.right = std::max(bound.right, r.right);
    bound.bottom = std::max(bound.bottom, r.bottom);
  }
  std::vector<uint8_t> out;
  for (int32_t v : {32, 1, int32_t(rects.size()), int32_t(16 * rects.size()), bound.left,
                    bound.top, bound.right, bound.bottom})
    PutLE32(out, v);
  for (const plat::Rect& r : rects)
    for (int32_t v : {r.left, r.top, r.right, r.bottom}) PutLE32(out, v);
  return out;
}

// Right and bottom are exclusive: {7, 0, 10, 1} is columns 7 to 9 of row 0. Rows 22 to 30 have two
// pieces with a gap.
const std::vector<plat::Rect> kStandingFigure = {
    {7, 0, 10, 1},   {6, 1, 11, 2},   {5, 2, 12, 5},   {6, 5, 12, 6},   {6, 6, 11, 7},
    {7, 7, 11, 8},   {7, 8, 12, 9},   {6, 9, 12, 11},  {6, 11, 13, 14}, {5, 14, 13, 15},
    {5, 15, 12, 18}, {6, 18, 12, 19}, {5, 19, 12, 22}, {4, 22, 8, 24},  {9, 22, 12, 24},
    {4, 24, 7, 30},  {9, 24, 12, 30}, {2, 30, 7, 31},  {8, 30, 12, 31}, {2, 31, 12, 32}};

bool InRects(std::span<const plat::Rect> rects, int x, int y) {
  for (const plat::Rect& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

void Place(plat::Window& w, int x, int y, int width, int height) {
  const float tx = plat::Screen.TwipsPerPixelX(), ty = plat::Screen.TwipsPerPixelY();
  w.Move(float(x) * tx, float(y) * ty);
  w.SetWidth(float(width) * tx);
  w.SetHeight(float(height) * ty);
}

// Placed before it is shown, so that it first appears where the test wants it.
void ShowAt(plat::Window& w, int x, int y, int width, int height, int settleMs) {
  w.CreateNative();
  Place(w, x, y, width, height);
  w.Show();
  PumpFor(settleMs);
}

void ShowPainted(QWidget& widget, Qt::GlobalColor colour, QRect place) {
  QPalette palette;
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
  widget.setGeometry(place);
  widget.show();
}

std::vector<Event>& Events() {
  static std::vector<Event> events;
  return events;
}

// The count is the list's total, not the number of new events: pass the earlier size plus one.
bool WaitForEvents(size_t count, int timeoutMs) {
  return PumpUntil([count] { return Events().size() >= count; }, timeoutMs);
}

}  // namespace desk
