// The seam between the window layer's front end and its backends.
//
// Who owns what:
// - The front end (window.*, api.*) owns every rule that is not drawing: twips to device
//   pixels and the pixel scale, the geometry of labels, images, buttons and lines, the
//   text runs, regions and hit tests, input routing (which zone a press reaches, what
//   makes a click, which buttons count, modality), raising and the stacking bookkeeping,
//   the game's screen and work area (of the DesktopFacts a backend reports) and the clip.
// - A backend (headless/, qt/, win32/) only draws, shapes, stacks and reports. It makes a
//   NativeWindow per window from the design and the front end's Surface, paints from that
//   Surface, and hands raw input back through the InputSink: a button went down or up at
//   this device pixel of this native window.
// A new rule goes into the front end (window.cpp, api.cpp, work_area.cpp) and holds on
// every backend; a new backend implements Backend and NativeWindow, and nothing else.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace plat {

// Device pixels: of the screen for a window's place, of the window for its contents.
struct PixelGeometry {
  int32_t x, y, width, height;
  friend bool operator==(const PixelGeometry&, const PixelGeometry&) = default;
};

// A dock's claim on the edges of the whole screen, as it publishes it: how far in from
// each edge it reserves, and along which stretch of that edge (ends inclusive; a dock
// that gives no stretch reserves the whole edge).
struct Strut {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  int32_t leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
  int32_t topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;
  friend bool operator==(const Strut&, const Strut&) = default;
};

struct Dock {
  Strut strut;
  Rect frame{};  // the dock's window on the whole screen; empty when not known
  friend bool operator==(const Dock&, const Dock&) = default;
};

// The monitors and taskbars as the window system reports them, device pixels of the whole
// screen (the root on X, the virtual screen on Windows). The front end makes the game's
// screen and work area of them (platform/work_area.h); a backend judges nothing here.
struct DesktopFacts {
  Rect root{};
  Rect primary{};            // the primary monitor
  std::vector<Rect> others;  // the other monitors
  std::vector<Dock> docks;
  // The work area the desktop publishes; on X it spans every monitor and may come from
  // another monitor's panel.
  std::optional<Rect> workArea;
  // What the screen shows is drawn by a compositor that takes a window's outline apart
  // from its contents (X windows on a Wayland compositor), and may show a shrunk
  // outline's old rows for a while; a window's size it draws with its contents.
  bool outlineLate = false;
  friend bool operator==(const DesktopFacts&, const DesktopFacts&) = default;
};

// The scale and metrics; the place of the game's screen comes from DesktopFacts.
struct ScreenInfo {
  int32_t captionPx = 19;             // the height of a window caption
  float tppX = 15.0f, tppY = 15.0f;   // twips per logical pixel
  int32_t scale = 1;                  // device pixels per logical pixel, across and down
  // The desktop's own scale for ordinary UI (1.5 at 144 dpi), at which a dialog is laid
  // out, since it is toolkit UI and not pixel art; 0: the scale k.
  double uiScale = 0;
  int32_t k() const { return scale > 0 ? scale : 1; }
};

struct TextRun {
  int32_t x, y;  // the top-left corner of the text's line
  std::string text;
  Color color;
};

struct LineState {
  int32_t x1, y1, x2, y2;
  Color color;
  int32_t widthPx;
  bool systemColor;  // drawn in the system's window-text colour instead of `color`
};

// What a window shows, in device pixels of the window, as the front end keeps it. The
// native window paints from it and is told when a part of it changes.
struct Surface {
  Color backColor;
  const Picture* picture;
  std::vector<Rect> labels, images, buttons;  // the design's elements, in design order
  std::vector<LineState> lines;
  std::vector<TextRun> texts;  // printed since the last clear, in order
  int32_t defaultButton = -1;  // the index of the design's default button, or -1
};

enum class SurfaceChange { kBackColor, kPicture, kTextAdded, kTextsCleared, kLine };
enum class DialogKey { kEnter, kEscape };

// What the window system did to a window that the program did not ask for.
enum class Disturbance {
  kMoved,    // it stands elsewhere
  kHidden,   // unmapped, minimised, or left on another workspace
  kCovered,  // something of another program's may lie above it
  kGone,     // its window was destroyed
  // Its window is of a kind the desktop no longer suits (a new window manager wants
  // sprites of the other kind): it still works, and is made again from its design.
  kOutdated,
};

// Raw input, reported by a native window from within event pumping or a modal call. The
// front end decides what it means; the receiver may be destroyed by what it runs.
class InputSink {
 public:
  // `button` is kLeftButton, kRightButton or kMiddleButton (any other: 0); x, y are
  // device pixels of the window the window system gave the event to.
  virtual void ButtonDown(int16_t button, int16_t shift, int32_t x, int32_t y) = 0;
  // A release goes to the window that took the press. `over`: the pointer is over this
  // window's own shown pixels, with no other window above them.
  virtual void ButtonUp(int16_t button, int32_t x, int32_t y, bool over) = 0;
  virtual void PressLost() = 0;  // something else took the mouse: no click follows
  virtual void DialogButton(int32_t index) = 0;
  virtual void DialogKeyPressed(DialogKey key) = 0;
  // The window system asks to close the window: its close box, its window manager's or a
  // task list's close. Reported for every window; the front end decides.
  virtual void CloseBox() = 0;
  // What the program last set no longer holds on the screen; the front end sends it
  // again. For kGone, the native window is dead: it is asked nothing more, and it is
  // destroyed and made again once the pump that reported it has returned; for kOutdated
  // it is made again then too, and answers as before until it is.
  virtual void Disturbed(Disturbance what) = 0;

 protected:
  ~InputSink() = default;
};

// A window as the platform knows it. Made by Backend::CreateWindow, hidden; destroying it
// closes the window (and ends a RunModal that is running for it).
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual void SetGeometry(const PixelGeometry& geometry) = 0;
  virtual void SetVisible(bool visible) = 0;
  // Above every ordinary window and the program's other windows; below what the desktop
  // keeps above them (docks, taskbars).
  virtual void Raise() = 0;
  // True when something that is not the program's may lie above the window since it was
  // last raised; false when the platform cannot tell.
  virtual bool Covered() { return false; }
  // The window shows and takes input only inside `outline` (device pixels of the window);
  // null: the whole rectangle again. False when the window system refuses it.
  virtual bool SetOutline(const std::vector<Rect>* outline) = 0;
  // `index`: the line, for kLine.
  virtual void Changed(SurfaceChange change, int32_t index = -1) = 0;
  // Device pixels of text in the window's font.
  virtual int32_t TextWidth(std::string_view utf8) = 0;
  virtual int32_t TextHeight() = 0;
  // Runs the platform's modal loop until this window has been destroyed.
  virtual void RunModal() = 0;
  // Shows the items at the mouse pointer; the chosen item's index, or -1.
  virtual int32_t TrackPopupMenu(const Menu& menu) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual ScreenInfo Screen() = 0;
  // Read several times a pass: a backend keeps it and changes it only when the desktop does.
  virtual const DesktopFacts& Desktop() = 0;
  virtual uint32_t TickCount() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  virtual void Pump() = 0;  // handle every pending event, then return
  // Blocks until an event of the program's is there to be pumped, or returns at once if
  // one already is; it may handle what came as Pump would, and the caller pumps after.
  // What wakes it: input on the program's windows, a change of the screen or its work
  // area, a change of stacking, the display going away. False, at once: this backend
  // cannot wait, and the caller sleeps out its tick instead.
  virtual bool WaitForEvent() { return false; }
  // A new scale of the desktop that this backend holds back while a round plays is taken
  // now: called between the title's passes, busy or idle, never in play.
  virtual void TakeNewScale() {}
  // The end of the session or another request of the system's to end the program is
  // reported through SystemAsksToEnd (window.h), from within a pump or the wait.
  virtual void MessageBox(std::string_view text, std::string_view caption) = 0;
  [[noreturn]] virtual void EndProcess(int code) = 0;
  // False when the window system has no room for another region.
  virtual bool MayCreateRegion() { return true; }

  // A hidden window of the design, painting from `surface`, reporting to `sink`; both
  // outlive it. Null when the window system refuses.
  virtual std::unique_ptr<NativeWindow> CreateWindow(const WindowDesign& design,
                                                     const Surface& surface,
                                                     const PixelGeometry& geometry,
                                                     InputSink& sink) = 0;
};

// Hit tests the front end owns and a backend asks of while it reports: the label that
// holds this device pixel of the window (the last-declared on top), or -1; and the cursor
// shown there, the label's or else the window's (null: the system's arrow).
int32_t LabelAt(const Surface& surface, int32_t x, int32_t y);
const Cursor* CursorAt(const WindowDesign& design, const Surface& surface, int32_t x, int32_t y);

// The backend in use; installed once by the entry point (or a test fixture).
Backend& backend();
void InstallBackend(Backend* backend);

}  // namespace plat
