#include "platform/window.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/api.h"
#include "platform/scale.h"
#include "platform/work_area.h"

namespace plat {
namespace {

// The program's windows that have a native window, in the order they were raised or
// made: the last one lies above the others.
std::vector<Window*> g_stack;

// The press a click may complete: one mouse, so one record for all windows.
struct Press {
  // Compared by address on release and not followed; the destructor drops the record when it names
  // the dying window.
  Window* window;
  // Index into the design's labels, or -1 for a press outside all of them.
  int32_t label;
  int16_t button;
};
std::optional<Press> g_press;

// The modal dialogs running, innermost last; only the innermost takes input.
std::vector<Window*> g_modals;

bool g_forwardAsked = false;

ClickHandler g_endRequest = nullptr;
bool g_ending = false;  // the handler is running: what its unloading sets off asks nothing more

// Windows whose native window was destroyed from outside, to be made again after the pump.
std::vector<Window*> g_gone;
// Something may have come over the program's windows: all are raised after the pump.
bool g_restack = false;

uint64_t g_sends = 0;  // requests to native windows, for ScreenSends

// Places count from the game's screen's corner; the window system counts from its own.
PixelGeometry OnScreen(PixelGeometry g) {
  const Rect& m = CurrentGameArea().monitor;
  g.x += m.left;
  g.y += m.top;
  return g;
}

bool Counts(int16_t button) {
  return button == kLeftButton || button == kRightButton || button == kMiddleButton;
}

// A window that is not in the stack is left alone, so the destructor may call this for one that
// never got a native window.
void Unstack(Window* w) {
  if (auto it = std::find(g_stack.begin(), g_stack.end(), w); it != g_stack.end())
    g_stack.erase(it);
}

// The program's top-most shown window, or null.
const Window* TopShown() {
  for (auto it = g_stack.rbegin(); it != g_stack.rend(); ++it)
    if ((*it)->Visible()) return *it;
  return nullptr;
}

}  // namespace

uint64_t ScreenSends() { return g_sends; }

void DesktopAsksForward() { g_forwardAsked = true; }

void OnEndRequest(ClickHandler handler) { g_endRequest = handler; }

// Not input: it holds while a modal dialog is up, whose window the program's end unloads.
void SystemAsksToEnd() {
  if (!g_endRequest || g_ending) return;
  // Cleared however the handler leaves: one that returns leaves the program running.
  struct Ending {
    Ending() { g_ending = true; }
    ~Ending() { g_ending = false; }
  } ending;
  g_endRequest();
}

// Requests that arrive before this call merge into one. The mark goes to windows shown at this
// moment and lasts until each is raised or hidden; it makes the next Show raise even a window
// already on top.
bool TakeForwardRequest() {
  if (!g_forwardAsked) return false;
  g_forwardAsked = false;
  for (Window* w : g_stack)
    if (w->Visible()) w->askedForward_ = true;
  return true;
}

NativeWindow& Window::Send() {
  ++g_sends;
  return Live();
}

// A window destroyed from outside is made again before it is asked anything.
NativeWindow& Window::Live() {
  if (auto it = std::find(g_gone.begin(), g_gone.end(), this); it != g_gone.end()) {
    g_gone.erase(it);
    Remake();
  }
  return *native_;
}

Window::Window(const WindowDesign& design)
    : design_(design),
      left_(design.left),
      top_(design.top),
      width_(design.width),
      height_(design.height) {
  surface_.backColor = design.backColor;
  surface_.picture = design.picture;
  if (design.centered) {
    left_ = (Screen.Width() - width_) / 2;
    top_ = (Screen.Height() - height_) / 2;
    if (const Scale s = Scale::For(design.kind); s.tppX != Scale::Now().tppX) {
      // At its own scale, centred on the device screen.
      const Rect& m = CurrentGameArea().monitor;
      left_ = Twips(((m.right - m.left) * s.tppX - width_) / 2);
      top_ = Twips(((m.bottom - m.top) * s.tppY - height_) / 2);
    }
  }
}

Window::~Window() {
  std::erase(g_gone, this);
  if (g_press && g_press->window == this) g_press.reset();
  Unstack(this);
  std::erase(g_modals, this);
  if (native_) ++g_sends;
  native_.reset();
}

void Window::CreateNative() {
  LayOut();
  ++g_sends;
  native_ = backend().CreateWindow(design_, surface_, pixels_, *this);
  g_stack.push_back(this);  // a new window is made above the others
}

// The design's elements and the window's place in device pixels, at the scale of now.
void Window::LayOut() {
  const Scale s = Scale::For(design_.kind);
  surface_.labels.clear();
  surface_.images.clear();
  surface_.buttons.clear();
  surface_.lines.clear();
  surface_.defaultButton = -1;
  for (const LabelDesign& l : design_.labels)
    surface_.labels.push_back(s.Element(l.left, l.top, l.width, l.height));
  for (const ImageDesign& i : design_.images)
    surface_.images.push_back(s.Element(i.left, i.top, i.width, i.height));
  for (size_t i = 0; i < design_.buttons.size(); ++i) {
    const ButtonDesign& b = design_.buttons[i];
    surface_.buttons.push_back(s.Element(b.left, b.top, b.width, b.height));
    if (b.isDefault && surface_.defaultButton < 0) surface_.defaultButton = int32_t(i);
  }
  for (const LineDesign& l : design_.lines)
    surface_.lines.push_back({s.X(l.x1), s.Y(l.y1), s.X(l.x2), s.Y(l.y2), l.color,
                              std::max(1, int32_t(l.widthPx)) * s.k, l.systemTextColor});
  surface_.texts.reserve(4);
  pixels_ = OnScreen(s.Box(left_, top_, width_, height_));
  areaRevision_ = GameAreaRevision();
  laidOutK_ = s.k;
}

PixelGeometry Window::Sent() const {
  PixelGeometry g = pixels_;
  if (cutWidth_ > 0) g.width = cutWidth_, g.height = cutHeight_;
  return g;
}

void Window::SyncGeometry() {
  const PixelGeometry next = OnScreen(Scale::For(design_.kind).Box(left_, top_, width_, height_));
  const uint64_t revision = GameAreaRevision();
  if (next == pixels_ && revision == areaRevision_ && !movedAway_) return;
  areaRevision_ = revision;
  const PixelGeometry was = Sent();
  const bool movedAway = std::exchange(movedAway_, false);
  pixels_ = next;
  const bool back = SyncClip();
  if (cutAway_) {  // placed when it comes back, or when shown again after a hide
    movedAway_ = true;
    return;
  }
  if (back || movedAway || Sent() != was) Send().SetGeometry(Sent());
  if (back) ShowAgain();
}

// Only sprites stand at the floor; a dialog is centred and keeps its frame whole. A hidden
// window shows nothing whatever it is told, so it is told when it is shown.
bool Window::SyncClip() {
  if (design_.kind != WindowKind::kSprite || !visible_) return false;
  const Cut cut = CutNow();
  cutWidth_ = cut.width;
  cutHeight_ = cut.height;
  if (cut.away && !cutAway_) {
    cutAway_ = true;
    Send().SetVisible(false);
  }
  const bool back = cutAway_ && !cut.away;
  if (back) cutAway_ = false;
  if (cut.part != shownPart_) {
    const std::optional<Rect> before = shownPart_;
    shownPart_ = cut.part;
    if (!SendOutline()) shownPart_ = before;  // tried again at the next change
  }
  return back;
}

// A compositor that draws a shrunk outline late shows the rows it no longer holds for a
// while, but draws a window's size with its contents: a part that keeps the window's
// corner is shown by the size (the contents and the input need no offset), the window's
// own outline left as it is; a window with nothing inside is hidden, its outline kept.
Window::Cut Window::CutNow() const {
  Cut cut{.part = PartInside()};
  if (!cut.part || !CurrentGameArea().sizeToClip) return cut;
  if (Empty(*cut.part)) {
    cut = {.part = shownPart_, .width = cutWidth_, .height = cutHeight_, .away = true};
  } else if (const Rect part = *cut.part; part.left == 0 && part.top == 0) {
    cut = {.part = std::nullopt, .width = part.right, .height = part.bottom};
  }
  return cut;
}

// A window system shows a window above the program's others: those above it in the
// program's order are raised over it again.
void Window::ShowAgain() {
  Send().SetVisible(true);
  const auto at = std::find(g_stack.begin(), g_stack.end(), this);
  if (at == g_stack.end()) return;
  for (auto it = at + 1; it != g_stack.end(); ++it)
    if ((*it)->visible_ && !(*it)->cutAway_) (*it)->Send().Raise();
}

// The part of the window inside the game's work area; none: all of it.
std::optional<Rect> Window::PartInside() const {
  const GameArea& area = CurrentGameArea();
  if (pixels_.width <= 0 || pixels_.height <= 0) return std::nullopt;
  const int32_t x = pixels_.x - area.monitor.left, y = pixels_.y - area.monitor.top;
  const Rect whole{0, 0, pixels_.width, pixels_.height};
  const Rect inside = Intersect(
      whole, {area.clip.left - x, area.clip.top - y, area.clip.right - x, area.clip.bottom - y});
  if (inside == whole) return std::nullopt;
  return Empty(inside) ? Rect{0, 0, 0, 0} : inside;
}

bool Window::SendOutline() {
  if (!outline_ && !shownPart_) return Send().SetOutline(nullptr);
  sent_.clear();
  const int32_t k = Scale::For(design_.kind).k;
  if (!outline_) {
    if (!Empty(*shownPart_)) sent_.push_back(*shownPart_);
    return Send().SetOutline(&sent_);
  }
  for (const Rect& r : *outline_) {
    const Rect device{r.left * k, r.top * k, r.right * k, r.bottom * k};
    const Rect kept = shownPart_ ? Intersect(device, *shownPart_) : device;
    if (!Empty(kept)) sent_.push_back(kept);
  }
  return Send().SetOutline(&sent_);
}

void Window::SetLeft(Twips v) { left_ = v; SyncGeometry(); }
void Window::SetTop(Twips v) { top_ = v; SyncGeometry(); }
void Window::SetWidth(Twips v) { width_ = v; SyncGeometry(); }
void Window::SetHeight(Twips v) { height_ = v; SyncGeometry(); }

void Window::Move(Twips left, Twips top) {
  // Both are set before the one sync, so a diagonal move is a single request.
  left_ = left;
  top_ = top;
  SyncGeometry();
}

void Window::SetVisible(bool visible) {
  if (visible == visible_ && !(visible && hiddenAway_)) return;
  hiddenAway_ = false;
  visible_ = visible;
  if (!visible) {
    askedForward_ = false;
    if (!std::exchange(cutAway_, false)) Send().SetVisible(false);  // else hidden already
    return;
  }
  const PixelGeometry was = Sent();
  SyncClip();
  if (cutAway_) return;  // shown once something of it is inside
  if (std::exchange(movedAway_, false) || Sent() != was) Send().SetGeometry(Sent());
  Send().SetVisible(true);
}

// On top of the program's windows and uncovered, a window is where a raise would put it,
// so the raise sends nothing.
void Window::Show() {
  SetVisible(true);
  if (TopShown() == this && !askedForward_ && !Live().Covered()) return;
  Raise();
}

void Window::Disturbed(Disturbance what) {
  switch (what) {
    case Disturbance::kMoved: movedAway_ = true; break;
    case Disturbance::kHidden:
      hiddenAway_ = true;
      askedForward_ = true;  // shown again, it is raised too
      break;
    case Disturbance::kCovered:
      askedForward_ = true;
      g_restack = true;
      break;
    case Disturbance::kGone:
    case Disturbance::kOutdated:
      if (design_.kind != WindowKind::kSprite) break;  // a dialog ends with its window
      if (std::find(g_gone.begin(), g_gone.end(), this) == g_gone.end()) g_gone.push_back(this);
      break;
  }
}

// Everything the old window was told, told to the new one: the surface it paints from is
// the front end's, so only the place, the outline, the showing and the stacking are sent.
void Window::Remake() {
  std::erase(g_gone, this);
  Unstack(this);
  native_.reset();
  ++g_sends;
  native_ = backend().CreateWindow(design_, surface_, Sent(), *this);
  g_stack.push_back(this);
  movedAway_ = hiddenAway_ = false;
  if ((outline_ || shownPart_) && !SendOutline()) outline_.reset();
  if (visible_ && !cutAway_) {
    Send().SetVisible(true);
    Raise();
  }
}

// Everything a window was told is at a scale: at a new one each window is laid out and
// made again, in the program's order. Its printed texts are the game's to print again.
void Rescale() {
  for (Window* w : std::vector<Window*>(g_stack)) {
    if (w->laidOutK_ == Scale::For(w->design_.kind).k) continue;
    w->LayOut();
    w->surface_.texts.clear();
    w->shownPart_.reset();
    w->cutWidth_ = w->cutHeight_ = 0;
    w->cutAway_ = false;
    if (w->visible_ && w->design_.kind == WindowKind::kSprite) {
      const Window::Cut cut = w->CutNow();
      w->shownPart_ = cut.part;
      w->cutWidth_ = cut.width;
      w->cutHeight_ = cut.height;
      w->cutAway_ = cut.away;
    }
    w->Remake();
  }
}

void RemakeGoneWindows() {
  // Bottom first, so that they keep their order among themselves; also in play, where
  // nothing is shown again.
  if (!g_gone.empty())
    for (Window* w : std::vector<Window*>(g_stack))
      if (std::find(g_gone.begin(), g_gone.end(), w) != g_gone.end()) w->Remake();
  while (!g_gone.empty()) g_gone.back()->Remake();  // one off the stack, made all the same
  if (!std::exchange(g_restack, false)) return;
  for (Window* w : std::vector<Window*>(g_stack))
    if (w->Visible() && w->design_.kind == WindowKind::kSprite) w->Raise();
}

void Window::Raise() {
  askedForward_ = false;
  Unstack(this);
  g_stack.push_back(this);
  Send().Raise();
}

void Window::ShowModal() {
  // A press begun before the dialog must not become a click after it. The entry in g_modals blocks
  // the other windows' input and is removed by the destructor, not here.
  g_press.reset();
  g_modals.push_back(this);
  Show();
  NativeWindow* native = &Send();
  native->RunModal();  // `this` is gone when it returns
}

void Window::SetBackColor(Color c) {
  if (c == surface_.backColor) return;
  surface_.backColor = c;
  Send().Changed(SurfaceChange::kBackColor);
}

void Window::SetPicture(const Picture* picture) {
  if (picture == surface_.picture) return;
  surface_.picture = picture;
  Send().Changed(SurfaceChange::kPicture);
}

bool Window::ApplyOutline(std::optional<std::vector<Rect>> outline) {
  std::swap(outline_, outline);
  if (SendOutline()) return true;
  std::swap(outline_, outline);  // refused: the last one applied stays
  return false;
}

void Window::Cls() {
  currentX_ = currentY_ = 0;
  surface_.texts.clear();
  Send().Changed(SurfaceChange::kTextsCleared);
}

void Window::Print(std::string_view utf8) {
  const Scale s = Scale::For(design_.kind);
  surface_.texts.push_back({s.X(currentX_), s.Y(currentY_), std::string(utf8), foreColor_});
  Send().Changed(SurfaceChange::kTextAdded);
  currentX_ = 0;
  currentY_ += s.TwipsY(Live().TextHeight());
}

Twips Window::TextWidth(std::string_view utf8) const {
  return Scale::For(design_.kind).TwipsX(native_->TextWidth(utf8));  // metrics outlive a window
}

void Window::SetLine(int32_t index, Twips x1, Twips y1, Twips x2, Twips y2) {
  if (index < 0 || size_t(index) >= surface_.lines.size()) return;
  const Scale s = Scale::For(design_.kind);
  LineState& l = surface_.lines[size_t(index)];
  const int32_t px1 = s.X(x1), py1 = s.Y(y1), px2 = s.X(x2), py2 = s.Y(y2);
  if (l.x1 == px1 && l.y1 == py1 && l.x2 == px2 && l.y2 == py2) return;
  l.x1 = px1, l.y1 = py1, l.x2 = px2, l.y2 = py2;
  Send().Changed(SurfaceChange::kLine, index);
}

void Window::PopupMenu(const Menu& menu) {
  g_press.reset();  // the menu takes the mouse
  const int32_t chosen = Send().TrackPopupMenu(menu);
  if (chosen < 0 || size_t(chosen) >= menu.items.size()) return;
  // The handler is a local copy and runs last, so it may unload this window.
  if (ClickHandler click = menu.items[size_t(chosen)].click) click();
}

int32_t LabelAt(const Surface& surface, int32_t x, int32_t y) {
  const auto& labels = surface.labels;
  for (size_t i = labels.size(); i-- > 0;) {
    const Rect& r = labels[i];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return int32_t(i);
  }
  return -1;
}

const Cursor* CursorAt(const WindowDesign& design, const Surface& surface, int32_t x, int32_t y) {
  const int32_t label = LabelAt(surface, x, y);
  const Cursor* cursor = label >= 0 && size_t(label) < design.labels.size()
                             ? design.labels[size_t(label)].cursor
                             : nullptr;
  return cursor ? cursor : design.cursor;
}

int32_t Window::LabelAt(int32_t x, int32_t y) const { return plat::LabelAt(surface_, x, y); }

// ---- Input.

bool Window::TakesInput() const {
  return design_.enabled && design_.kind != WindowKind::kHidden &&
         (g_modals.empty() || g_modals.back() == this);
}

void Window::ButtonDown(int16_t button, int16_t shift, int32_t x, int32_t y) {
  if (!Counts(button) || !TakesInput()) return;
  const int32_t label = LabelAt(x, y);
  // Recorded before the handler runs, so that if the handler destroys the window, the destructor
  // clears the record. A second button pressed meanwhile replaces the first.
  g_press = Press{this, label, button};
  const Scale s = Scale::For(design_.kind);
  DeliverMouseDown(label, button, shift, s.Logical(x), s.Logical(y));  // may destroy this
}

// A click is a left press and its release on the same zone of the same window. The
// release of another button than the one pressed leaves the press as it is.
void Window::ButtonUp(int16_t button, int32_t x, int32_t y, bool over) {
  if (!g_press || g_press->button != button) return;
  const Press press = *g_press;
  // Cleared before the checks, so a release that makes no click still ends the press: pressed on
  // label 2 and released on label 1, nothing is delivered.
  g_press.reset();
  if (button != kLeftButton || press.window != this || !over || !TakesInput()) return;
  if (LabelAt(x, y) != press.label) return;
  DeliverClick(press.label);
}

void Window::PressLost() { g_press.reset(); }

void Window::DialogButton(int32_t index) {
  if (index >= 0 && size_t(index) < design_.buttons.size() && TakesInput())
    DeliverButtonClick(index);
}

// Enter presses the default button; there is no cancel button for Escape.
void Window::DialogKeyPressed(DialogKey key) {
  if (key == DialogKey::kEnter && surface_.defaultButton >= 0) DialogButton(surface_.defaultButton);
}

// A dialog's close box is the dialog's; a window without one closed from outside asks
// the program to end.
void Window::CloseBox() {
  if (!design_.closeBox) {
    SystemAsksToEnd();
  } else if (TakesInput()) {
    DeliverCloseBox();
  }
}

void Window::DeliverMouseDown(int32_t label, int16_t button, int16_t shift, int32_t xPx,
                              int32_t yPx) {
  const Scale s = Scale::For(design_.kind);
  // Logical pixels become twips here: at 15 twips per pixel, 10 arrives as 150.
  const float x = float(xPx * s.tppX), y = float(yPx * s.tppY);
  // A label without a handler swallows the press; it does not pass to the window's own handler.
  MouseDownHandler h = label < 0 ? design_.mouseDown : design_.labels[size_t(label)].mouseDown;
  if (h) h(button, shift, x, y);
}

void Window::DeliverClick(int32_t label) {
  ClickHandler h = label < 0 ? design_.click : design_.labels[size_t(label)].click;
  if (h) h();
}

void Window::DeliverButtonClick(int32_t button) {
  if (ClickHandler h = design_.buttons[size_t(button)].click) h();
}

void Window::DeliverCloseBox() {
  // Without a handler the close box does nothing and the window stays open.
  if (design_.closeBox) design_.closeBox();
}

}  // namespace plat
