// A window of the program as the game core sees it: places and sizes in single-precision
// twips, kept exactly as last set and reported back unchanged, shown at the nearest pixel.
// Only changes that alter what is on screen reach the native window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/types.h"

namespace plat {

class Window : public InputSink {
 public:
  explicit Window(const WindowDesign& design);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const WindowDesign& Design() const { return design_; }
  const char* Name() const { return design_.name; }

  Twips Left() const { return left_; }
  Twips Top() const { return top_; }
  Twips Width() const { return width_; }
  Twips Height() const { return height_; }
  void SetLeft(Twips v);
  void SetTop(Twips v);
  void SetWidth(Twips v);
  void SetHeight(Twips v);
  void Move(Twips left, Twips top);  // the size stays

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Visible and raised above the other ordinary windows: raised again whenever it is not
  // on top of the program's windows or something else may cover it.
  void Show();
  void ShowModal();  // returns when the window has been unloaded

  Color BackColor() const { return surface_.backColor; }
  void SetBackColor(Color c);
  const Picture* GetPicture() const { return surface_.picture; }
  void SetPicture(const Picture* picture);
  bool Enabled() const { return design_.enabled; }

  WindowHandle hWnd() { return this; }

  // Text on the persistent surface, in the window's font.
  void Cls();
  Twips CurrentX() const { return currentX_; }
  Twips CurrentY() const { return currentY_; }
  void SetCurrentY(Twips y) { currentY_ = y; }
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c) { foreColor_ = c; }
  void Print(std::string_view utf8);
  Twips TextWidth(std::string_view utf8) const;

  // Line element `index` of the design, end points in the window's own twips.
  void SetLine(int32_t index, Twips x1, Twips y1, Twips x2, Twips y2);

  // Opens the menu at the mouse pointer; returns when it closes, after the chosen item's
  // handler has run.
  void PopupMenu(const Menu& menu);

  // The design's handlers, as input reaches them. `label` is an index into the design's
  // labels, or -1 for the window itself; x, y are logical pixels of the window.
  void DeliverMouseDown(int32_t label, int16_t button, int16_t shift, int32_t xPx, int32_t yPx);
  void DeliverClick(int32_t label);
  void DeliverButtonClick(int32_t button);
  void DeliverCloseBox();

  // The label that holds this device pixel of the window (the last-declared on top), or -1.
  int32_t LabelAt(int32_t x, int32_t y) const;

  // The outline as last applied, in logical pixels of the window; null: none.
  const std::vector<Rect>* Outline() const { return outline_ ? &*outline_ : nullptr; }
  // Applies an outline in logical pixels; false when the window system refuses it.
  bool ApplyOutline(std::optional<std::vector<Rect>> outline);

  // The device-pixel geometry of the window (on the whole screen: the game's screen's
  // corner added), what the window shows and its native window. Where the window system
  // draws outlines late, a sprite's native window may be sent a smaller size (Sent()).
  const PixelGeometry& Pixels() const { return pixels_; }
  PixelGeometry Sent() const;
  const Surface& GetSurface() const { return surface_; }
  NativeWindow* Native() const { return native_.get(); }

  // Made by Form; not for the Parts.
  void CreateNative();

 private:
  // InputSink: raw input from the native window.
  void ButtonDown(int16_t button, int16_t shift, int32_t x, int32_t y) override;
  void ButtonUp(int16_t button, int32_t x, int32_t y, bool over) override;
  void PressLost() override;
  void DialogButton(int32_t index) override;
  void DialogKeyPressed(DialogKey key) override;
  void CloseBox() override;
  void Disturbed(Disturbance what) override;

  friend bool TakeForwardRequest();
  friend void RemakeGoneWindows();
// After the idle title's wait: at a new scale every window is laid out and made again.
void Rescale();
  friend void Rescale();
  void Remake();
  void LayOut();
  std::optional<Rect> PartInside() const;

  bool TakesInput() const;
  NativeWindow& Send();  // the native window, for a request that reaches the screen
  NativeWindow& Live();  // the native window, made again if it was destroyed from outside
  void SyncGeometry();
  // What the window system is told to show: the outline, cut to the part of the window
  // inside the game's work area. The outline and the hit tests stay the game's own.
  // Where outlines are drawn late, a part that keeps the window's corner is shown by the
  // window's size instead, and a window with nothing inside is hidden. True when such a
  // hidden window has come back inside: the caller shows it once it is placed.
  bool SyncClip();
  struct Cut {
    std::optional<Rect> part;  // the outline's cut, device pixels of the window; none: all
    int32_t width = 0, height = 0;  // the size sent instead of the window's own; 0: its own
    bool away = false;              // nothing of it inside
  };
  Cut CutNow() const;
  void ShowAgain();
  bool SendOutline();
  void Raise();

  const WindowDesign& design_;
  std::unique_ptr<NativeWindow> native_;
  Twips left_, top_, width_, height_;
  PixelGeometry pixels_{};
  bool visible_ = false;
  bool askedForward_ = false;  // counts as covered until its next raise
  // The window system moved or hid it: the place or the showing is sent again when next set.
  bool movedAway_ = false, hiddenAway_ = false;
  Surface surface_;
  std::optional<std::vector<Rect>> outline_;
  std::optional<Rect> shownPart_;  // device pixels of the window; none: all of it
  int32_t cutWidth_ = 0, cutHeight_ = 0;  // Cut's size, as sent
  bool cutAway_ = false;  // shown to the game, hidden on the screen: nothing of it is inside
  uint64_t areaRevision_ = 0;      // of the game area the place and the part were made for
  int32_t laidOutK_ = 0;           // the scale the elements and the place were laid out at
  std::vector<Rect> sent_;         // the outline as sent, kept to send the next without allocating
  Twips currentX_ = 0, currentY_ = 0;
  Color foreColor_ = 0;
};

// The desktop asks for the program's windows to come forward: a later copy of the program
// was started and left. The request carries nothing else. It is taken when the loop next
// waits on the idle title (at once, when it comes during that wait): each window shown
// then counts as covered until its next Show, which raises it. Play never waits, so a
// request during play changes nothing until the title is back.
void DesktopAsksForward();
// For the wait: true when a request was pending, which the shown windows have now taken.
bool TakeForwardRequest();
// The system asks the program to end: a close of one of its sprites from outside (the
// window manager's close, a task list's end task) or the end of the session. The handler
// the program installed runs at once, from within the pump or the wait that took the
// request; it ends the process as the program's own quit does. None installed: ignored.
void OnEndRequest(ClickHandler handler);
void SystemAsksToEnd();
// After a pump: each sprite whose window was destroyed from outside, or whose kind a new
// window manager no longer suits, is made again from its design, in its place, with its
// outline, shown and raised if it was, bottom first; and when something
// may have come over them all (a new window manager), the shown sprites are raised in order.
void RemakeGoneWindows();
// After the idle title's wait: at a new scale every window is laid out and made again.
void Rescale();

// A window of a class, made from its design at the first touch (its load handler runs at
// that moment) and destroyed by Unload; the next touch makes it again.
template <class T = Window>
class Form {
 public:
  explicit Form(const WindowDesign& design) : design_(&design) {}

  T& Get() {
    if (!window_) {
      window_ = std::make_unique<T>(*design_);
      window_->CreateNative();
      if (design_->load) design_->load();
    }
    return *window_;
  }
  T* operator->() { return &Get(); }
  T& operator*() { return Get(); }
  bool Loaded() const { return window_ != nullptr; }
  T* Peek() const { return window_.get(); }  // no load
  void Unload() { window_.reset(); }

 private:
  const WindowDesign* design_;
  std::unique_ptr<T> window_;
};

}  // namespace plat
