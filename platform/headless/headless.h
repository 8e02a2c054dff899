// The in-memory backend: windows whose whole state tests can read, a virtual clock, input
// injected at screen pixels, and a render of the virtual desktop to an image file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"
#include "platform/backend.h"
#include "platform/rect_region.h"
#include "platform/window.h"

namespace plat::headless {

// Sizes in logical pixels. With no monitors listed, the whole screen is one monitor and
// the work area is the one the desktop publishes, as on Windows.
struct ScreenConfig {
  int32_t widthPx = 1024;  // the whole screen
  int32_t heightPx = 768;
  float tppX = 15.0f;
  float tppY = 15.0f;
  // The work area the desktop publishes, across the whole screen.
  int32_t workAreaTopPx = 0;
  int32_t workAreaHeightPx = 738;  // the work area's height; the floor line, with it at the top
  bool workAreaPublished = true;
  int32_t captionPx = 19;          // SM_CYCAPTION; SM_CYFULLSCREEN is the work area less it
  int32_t taskbarTopPx = -1;       // where the render draws the taskbar; -1: at the work area's end
  int32_t scale = 1;               // device pixels per logical pixel; the sizes above are logical
  // The work area's bottom edge in device pixels, for a taskbar whose top is not a whole
  // number of logical pixels; -1: the logical edge times the scale.
  int32_t workAreaBottomDevicePx = -1;
  double uiScale = 0;  // the desktop's scale for dialogs; 0: the scale
  // Monitors on the whole screen; empty: one, the whole screen. The first is the primary.
  std::vector<Rect> monitors{};
  std::vector<Dock> docks{};  // the render draws each frame as a taskbar
  // False: the render draws no taskbar, as where the compositor draws the panel and no
  // window covers what a sprite shows in its strip.
  bool taskbarsDrawn = true;
  bool outlineLate = false;  // DesktopFacts::outlineLate
};

// Thrown by EndProcess, so a test can see the program end without the process ending.
struct ProcessEnded {
  int code;
};

// Thrown by a modal loop that has no action left and whose dialog its close box did not
// close: the front end broke its contract that RunModal returns only once the dialog is
// gone, and a test must fail loudly instead of going on with the dialog still open.
struct ModalLeftOpen : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct WindowState {
  uint64_t id;  // in the order the windows were made
  Window* owner;
  const WindowDesign* design;
  const Surface* surface;            // what the window shows, as the front end keeps it
  InputSink* sink;
  PixelGeometry geometry;
  bool visible = false;
  std::optional<RectRegion> region;  // the applied outline; none = the whole rectangle
  uint64_t z = 0;                    // stacking order: larger is above
  uint64_t outlineChanges = 0;       // how often an outline was applied
};

struct Image {
  int32_t width = 0, height = 0;
  std::vector<Color> pixels;  // 0x00BBGGRR
  Color At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  bool WritePpm(const std::string& path) const;
  bool WritePng(const std::string& path) const;
};

enum class DialogAction { kEnter, kEscape, kCloseBox };

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(ScreenConfig config = {});
  ~HeadlessBackend() override;
  void Configure(const ScreenConfig& config);  // e.g. a taskbar of another height
  const ScreenConfig& Config() const { return config_; }
  int32_t Scale() const;           // k: device pixels per logical pixel
  int32_t WorkAreaBottom() const;  // in device pixels

  // Virtual clock: Sleep advances it at once; the counter wraps at 2^32.
  void SetTickCount(uint32_t ms) { now_ = ms; }
  void Advance(uint32_t ms) { now_ += ms; }
  const std::vector<uint32_t>& Sleeps() const { return sleeps_; }
  void ClearSleeps() { sleeps_.clear(); }
  uint64_t PumpCount() const { return pumps_; }
  // Runs at the start of every pump, before the queued input is delivered.
  std::function<void()> onPump;

  // Something that happens on the desktop at a virtual time: input, a new taskbar, a
  // window raised. It runs at the first pump at or after `ms` (before onPump and the
  // queued input), as the window system queues what happens until the program pumps.
  void At(uint32_t ms, std::function<void()> event);
  size_t Scheduled() const { return scheduled_.size(); }
  // The wait for an event: at once when input or a message is queued or a scheduled event is
  // due; else the clock moves on to the next scheduled event; with none scheduled it returns
  // at once, the clock standing, as a test with nothing left to happen asks.
  bool WaitForEvent() override;
  // The virtual milliseconds each wait took, in order.
  const std::vector<uint32_t>& Waits() const { return waits_; }

  // Input, delivered at the next pump to the top-most visible, enabled window whose
  // outline holds the pixel; a release goes to the window that took the press.
  void InjectPress(int32_t x, int32_t y, int16_t button = kLeftButton, int16_t shift = 0);
  void InjectRelease(int32_t x, int32_t y, int16_t button = kLeftButton);
  void InjectClick(int32_t x, int32_t y, int16_t button = kLeftButton);  // press, then release
  // A message of the program's own from a later copy (see HeadlessInstanceLock): it wakes
  // a wait at once and reaches the front end at the next pump, after the due happenings.
  void PostForwardRequest() { ++forwardRequests_; }
  // Another program's ordinary window: drawn, taking the presses on it, covering the
  // program's windows below it. Made above every window; raised again on demand.
  uint64_t AddForeignWindow(const PixelGeometry& geometry, Color color = 0x00A0A0A0);
  void RaiseForeign(uint64_t id);
  void RemoveForeign(uint64_t id);

  // Another program or the window manager acting on one of the program's windows, told
  // to the front end as a platform reports it: moved, hidden, or its window destroyed.
  // Scheduled with At, they happen within a pump, as the window system's news does.
  void MoveFromOutside(const Window& w, int32_t x, int32_t y);
  void HideFromOutside(const Window& w);
  void DestroyFromOutside(const Window& w);
  // The window manager's or a task list's close on a window, and the end of the session,
  // as a platform reports them.
  void CloseFromOutside(const Window& w);
  void EndSession();
  // A new window manager that stacks another program's window over the program's, and
  // tells each window it may be covered.
  void NewWindowManager(uint64_t foreign);
  // Then one that wants sprites of the other kind: each sprite is told its window is
  // outdated, as the X backend tells it once the new manager has settled in.
  void WindowsOutdated();

  // The window and label a press at this pixel would reach (label -1: the window itself
  // or no label).
  const WindowState* HitTest(int32_t x, int32_t y, int32_t* label = nullptr) const;

  // Modal parts. A pop-up takes the next queued choice (an item index, -1 dismisses);
  // with none queued it is dismissed. A modal dialog takes queued actions one per pass of
  // its loop (onModal runs first, and may queue more); when none is left it is closed
  // through its close box, and if that leaves it open the loop throws ModalLeftOpen.
  void QueueMenuChoice(int32_t index) { menuChoices_.push_back(index); }
  void QueueDialogAction(DialogAction a) { dialogActions_.push_back(a); }
  std::function<void()> onModal;
  uint64_t MenusOpened() const { return menusOpened_; }
  // The texts of the last pop-up's items, in order, as the window system was handed them.
  const std::vector<std::string>& LastMenuItems() const { return lastMenuItems_; }
  uint64_t ModalsRun() const { return modalsRun_; }

  // Failure injection for the shaping paths.
  void FailNextRegionCreate() { failCreate_ = true; }
  void FailNextApplyRegion() { failApply_ = true; }

  struct MessageBoxShown {
    std::string text, caption;
  };
  const std::vector<MessageBoxShown>& MessageBoxes() const { return messageBoxes_; }

  // Reading the windows.
  const WindowState* State(const Window& w) const;
  const WindowState* State(const NativeWindow* w) const;
  std::vector<const WindowState*> Windows() const;  // live ones, bottom to top
  size_t LiveWindowCount() const { return windows_.size(); }
  size_t LiveRegionCount() const { return plat::LiveRegionCount(); }
  const RectRegion* Region(RegionHandle h) const { return plat::RegionOf(h); }
  // Every call that would reach a window system (geometry, visibility, raise, colour,
  // picture, outline, clear, text, line), counted; tests use it to see that no-op changes
  // send nothing.
  uint64_t ScreenCalls() const { return screenCalls_; }
  // When on, each screen call appends a line such as "geometry frmPlayer 400 706 32 32".
  bool logging = false;
  std::vector<std::string> log;
  std::vector<uint32_t> logTimes;  // the virtual time of each line of log

  // The whole virtual screen in device pixels: a grey backdrop, the taskbars (the docks'
  // frames, or with none the bands beyond the published work area) drawn above the
  // sprites, every visible window inside its outline, bottom to top;
  // pictures and text k times their logical size, pixel for pixel.
  Image Render() const;

  // Backend.
  ScreenInfo Screen() override { return screen_; }
  const DesktopFacts& Desktop() override { return desktop_; }
  uint32_t TickCount() override { return now_; }
  void Sleep(uint32_t ms) override;
  void Pump() override;
  void MessageBox(std::string_view text, std::string_view caption) override;
  [[noreturn]] void EndProcess(int code) override;
  bool MayCreateRegion() override;
  std::unique_ptr<NativeWindow> CreateWindow(const WindowDesign& design, const Surface& surface,
                                             const PixelGeometry& geometry,
                                             InputSink& sink) override;

  // The text metric of this backend, in logical pixels, proportional to the font's point
  // size and blind to its face: a line and any non-ASCII character are one em wide, an
  // ASCII character half an em, each rounded on its own. The em is 12 pixels at 8.25
  // points, the balloon's size, so that text measures in round numbers there (6 pixels an
  // ASCII character).
  static int32_t MeasureText(std::string_view utf8, const Font& font);
  static int32_t LineHeight(const Font& font);
  // The font a window of the design writes in: its own, or the default.
  static const Font& FontOf(const WindowDesign& design);

 private:
  class Native;
  friend class Native;
  struct Input {
    enum Kind { kPress, kRelease } kind;
    int32_t x, y;
    int16_t button, shift;
  };
  WindowState* Mutable(uint64_t id);
  uint64_t TargetAt(int32_t x, int32_t y) const;  // 0: nothing of the program's there
  bool CoveredByForeign(const WindowState& s) const;
  struct Foreign {
    PixelGeometry geometry;
    Color color;
    uint64_t z;
  };
  void Deliver(const Input& in);
  void Note(const char* what, uint64_t id, std::initializer_list<int64_t> args = {});
  void RunModal(uint64_t id);
  int32_t TrackPopupMenu(const Menu& menu);

  ScreenConfig config_;
  ScreenInfo screen_;
  DesktopFacts desktop_;
  uint32_t now_ = 0;
  std::vector<uint32_t> sleeps_, waits_;
  struct Event {
    uint32_t at;
    std::function<void()> run;
  };
  std::vector<Event> scheduled_;  // in the order they are due
  bool Due(const Event& e) const { return int32_t(now_ - e.at) >= 0; }
  uint64_t pumps_ = 0, menusOpened_ = 0, modalsRun_ = 0, screenCalls_ = 0, nextZ_ = 1;
  uint64_t nextId_ = 1;
  int forwardRequests_ = 0;
  std::map<uint64_t, WindowState> windows_;  // by id
  std::map<uint64_t, Foreign> foreign_;      // other programs' windows, by id
  std::vector<Input> pending_;
  std::vector<int32_t> menuChoices_;
  std::vector<std::string> lastMenuItems_;
  std::vector<DialogAction> dialogActions_;
  std::vector<MessageBoxShown> messageBoxes_;
  // The window that took the last press: it takes the mouse until that button is released.
  uint64_t grab_ = 0;
  int16_t grabButton_ = 0;
  bool failCreate_ = false, failApply_ = false;
};

}  // namespace plat::headless
