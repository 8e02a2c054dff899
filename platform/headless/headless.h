// The in-memory backend: windows whose whole state tests can read, a virtual clock, input
// injected at screen pixels, and a render of the virtual desktop to an image file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/rect_region.h"
#include "platform/window.h"

namespace plat::headless {

struct ScreenConfig {
  int32_t widthPx = 1024;
  int32_t heightPx = 768;
  float tppX = 15.0f;
  float tppY = 15.0f;
  int32_t workAreaHeightPx = 738;  // the floor line, from the top of the screen
  int32_t captionPx = 19;          // SM_CYCAPTION; SM_CYFULLSCREEN is the work area less it
  int32_t taskbarTopPx = -1;       // where the render draws the taskbar; -1: at the work area's end
};

// Thrown by EndProcess, so a test can see the program end without the process ending.
struct ProcessEnded {
  int code;
};

struct TextRun {
  int32_t x, y;  // pixels of the window
  std::string text;
  Color color;
  int32_t widthPx;
};

struct LineState {
  int32_t x1, y1, x2, y2;
  Color color;
  int32_t widthPx;
};

struct WindowState {
  Window* owner;
  const WindowDesign* design;
  PixelGeometry geometry;
  bool visible = false;
  Color backColor;
  const Picture* picture;
  std::optional<RectRegion> region;  // the applied outline; none = the whole rectangle
  std::vector<TextRun> texts;        // what Print drew since the last clear
  std::vector<LineState> lines;      // the design's line elements, as last set
  uint64_t z = 0;                    // stacking order: larger is above
  uint64_t outlineChanges = 0;       // how often a region was applied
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

  // Virtual clock: Sleep advances it at once; the counter wraps at 2^32.
  void SetTickCount(uint32_t ms) { now_ = ms; }
  void Advance(uint32_t ms) { now_ += ms; }
  const std::vector<uint32_t>& Sleeps() const { return sleeps_; }
  void ClearSleeps() { sleeps_.clear(); }
  uint64_t PumpCount() const { return pumps_; }
  // Runs at the start of every pump, before the queued input is delivered.
  std::function<void()> onPump;

  // Input, delivered at the next pump to the top-most visible, enabled window whose
  // outline holds the pixel; within it to the last-declared label that holds it.
  void InjectPress(int32_t x, int32_t y, int16_t button = kLeftButton, int16_t shift = 0);
  void InjectRelease(int32_t x, int32_t y, int16_t button = kLeftButton);
  void InjectClick(int32_t x, int32_t y, int16_t button = kLeftButton);  // press, then release
  // The window and label a press at this pixel would reach (label -1: the window itself).
  const WindowState* HitTest(int32_t x, int32_t y, int32_t* label = nullptr) const;

  // Modal parts. A pop-up takes the next queued choice (an item index, -1 dismisses);
  // with none queued it is dismissed. A modal dialog takes queued actions one per pass of
  // its loop (onModal runs first, and may queue more); when none is left it is closed
  // through its close box.
  void QueueMenuChoice(int32_t index) { menuChoices_.push_back(index); }
  void QueueDialogAction(DialogAction a) { dialogActions_.push_back(a); }
  std::function<void()> onModal;
  uint64_t MenusOpened() const { return menusOpened_; }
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
  const WindowState* State(NativeWindow w) const;
  std::vector<const WindowState*> Windows() const;  // live ones, bottom to top
  size_t LiveWindowCount() const { return windows_.size(); }
  size_t LiveRegionCount() const { return regions_.size(); }  // made and not yet deleted or owned
  const RectRegion* Region(RegionHandle h) const;
  // Every call that would reach a window system (geometry, visibility, raise, colour,
  // picture, outline, clear, text, line), counted; tests use it to see that no-op changes
  // send nothing.
  uint64_t ScreenCalls() const { return screenCalls_; }
  // When on, each screen call appends a line such as "geometry frmPlayer 400 706 32 32".
  bool logging = false;
  std::vector<std::string> log;

  // The virtual desktop: a grey backdrop, the taskbar below the work area (drawn above
  // the sprites), every visible window inside its outline, bottom to top.
  Image Render() const;

  // Backend.
  float TwipsPerPixelX() override { return config_.tppX; }
  float TwipsPerPixelY() override { return config_.tppY; }
  int32_t ScreenWidthPx() override { return config_.widthPx; }
  int32_t ScreenHeightPx() override { return config_.heightPx; }
  int32_t SystemMetric(int32_t index) override;
  uint32_t TickCount() override { return now_; }
  void Sleep(uint32_t ms) override;
  void Pump() override;
  void MessageBox(std::string_view text, std::string_view caption) override;
  [[noreturn]] void EndProcess(int code) override;
  RegionHandle CreateRegion(const XForm* xform, uint32_t byteCount, const void* data) override;
  bool DeleteRegion(RegionHandle region) override;
  bool RectInRegion(RegionHandle region, const Rect& rect) override;
  int32_t ApplyRegion(NativeWindow window, RegionHandle region, bool redraw) override;
  NativeWindow CreateWindow(Window& owner, const WindowDesign& design,
                            const PixelGeometry& geometry) override;
  void DestroyWindow(NativeWindow window) override;
  void SetGeometry(NativeWindow window, const PixelGeometry& geometry) override;
  void SetVisible(NativeWindow window, bool visible) override;
  void Raise(NativeWindow window) override;
  void SetBackColor(NativeWindow window, Color color) override;
  void SetPicture(NativeWindow window, const Picture* picture) override;
  void ClearSurface(NativeWindow window) override;
  void DrawText(NativeWindow window, int32_t xPx, int32_t yPx, std::string_view utf8,
                Color color) override;
  int32_t TextWidthPx(NativeWindow window, std::string_view utf8) override;
  int32_t TextHeightPx(NativeWindow window) override;
  void SetLine(NativeWindow window, int32_t index, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2) override;
  void RunModal(NativeWindow window) override;
  int32_t TrackPopupMenu(NativeWindow owner, const Menu& menu) override;

  // The fixed text metric of this backend: 6 pixels per ASCII character, 12 for any other
  // character, 12 pixels a line.
  static int32_t MeasureText(std::string_view utf8);

 private:
  struct Input {
    enum Kind { kPress, kRelease } kind;
    int32_t x, y;
    int16_t button, shift;
  };
  WindowState* Mutable(NativeWindow w);
  uint64_t TargetAt(int32_t x, int32_t y, int32_t* label) const;  // 0: nothing there
  void Deliver(const Input& in);
  void Note(const char* what, NativeWindow w, std::initializer_list<int64_t> args = {});

  ScreenConfig config_;
  uint32_t now_ = 0;
  std::vector<uint32_t> sleeps_;
  uint64_t pumps_ = 0, menusOpened_ = 0, modalsRun_ = 0, screenCalls_ = 0, nextZ_ = 1;
  uint64_t nextId_ = 1;
  std::map<uint64_t, WindowState> windows_;  // by id; NativeWindow holds the id
  std::map<RegionObject*, RectRegion> regions_;
  std::vector<Input> pending_;
  std::vector<int32_t> menuChoices_;
  std::vector<DialogAction> dialogActions_;
  std::vector<MessageBoxShown> messageBoxes_;
  // The press a click is completed by: where it went.
  std::optional<std::pair<uint64_t, int32_t>> pressTarget_;
  bool failCreate_ = false, failApply_ = false;
  uint64_t modalId_ = 0;  // the dialog RunModal is running; it alone takes input
};

}  // namespace plat::headless
