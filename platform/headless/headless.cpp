/*
 * Plays the part of a window system in memory, so that a run depends on nothing but what the test
 * feeds it. A window's state sits in windows_ under its id; the front end holds a Native that
 * carries just the id and looks the state up on use. Input and scheduled events wait in queues
 * until Pump hands them to the windows' sinks, and time moves through Sleep, WaitForEvent or the
 * test's own calls. Program windows and foreign windows draw ids and stacking numbers from the
 * same two counters, which makes their heights comparable in hit tests and cover checks. Configure
 * must run before the screen facts are read, so the constructor calls it.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/font_stand_ins.h"

namespace plat::headless {
namespace {

// Windows of other kinds, and disabled or hidden ones, are passed over: a press on them falls
// through to whatever program window lies below.
bool TakesInput(const WindowState& s) {
  return s.visible && s.design->enabled &&
         (s.design->kind == WindowKind::kSprite || s.design->kind == WindowKind::kDialog);
}

// The right and bottom edges are outside: a window at x 10 with width 32 holds 10 to 41. One of
// zero width or height holds nothing.
bool Holds(const PixelGeometry& g, int32_t x, int32_t y) {
  return x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + g.height;
}

}  // namespace

// A window of the virtual desktop: its state lives in the backend, so tests can read it
// after the window is gone from the front end's view.
class HeadlessBackend::Native final : public NativeWindow {
 public:
  Native(HeadlessBackend& b, uint64_t id, const WindowDesign& design) : b_(b), id_(id), design_(design) {}
  ~Native() override {
    // Noted before the erase, since Note reads the window's name from its state. After
    // DestroyFromOutside the state is already gone: the name is logged as "?" and the erase finds
    // nothing.
    b_.Note("destroy", id_);
    // A grab left on a dead id would make Deliver look up a window that no longer exists at the
    // next release.
    if (b_.grab_ == id_) b_.grab_ = 0;
    b_.windows_.erase(id_);
  }

  void SetGeometry(const PixelGeometry& g) override {
    S().geometry = g;
    b_.Note("geometry", id_, {g.x, g.y, g.width, g.height});
  }
  void SetVisible(bool visible) override {
    S().visible = visible;
    b_.Note("visible", id_, {visible});
  }
  void Raise() override {
    // nextZ_ only grows, so the number just taken is above those of all program and foreign
    // windows.
    S().z = b_.nextZ_++;
    b_.Note("raise", id_);
  }
  bool Covered() override { return b_.CoveredByForeign(S()); }
  bool SetOutline(const std::vector<Rect>* outline) override {
    // The injected failure serves one call and returns before anything is touched: the old outline
    // stays, and neither outlineChanges nor the call count moves.
    if (b_.failApply_) {
      b_.failApply_ = false;
      return false;
    }
    WindowState& s = S();
    if (outline)
      s.region.emplace(*outline);
    else
      s.region.reset();  // the whole rectangle again
    ++s.outlineChanges;
    // A count of 0 stands both for no outline and for an outline without rectangles.
    b_.Note("region", id_, {s.region ? int64_t(s.region->Rects().size()) : 0});
    return true;
  }
  void Changed(SurfaceChange change, int32_t index) override {
    const Surface& f = *S().surface;
    switch (change) {
      case SurfaceChange::kBackColor: b_.Note("backcolor", id_, {f.backColor}); break;
      case SurfaceChange::kPicture:
        b_.Note("picture", id_, {f.picture ? f.picture->width : 0, f.picture ? f.picture->height : 0});
        break;
      case SurfaceChange::kTextsCleared: b_.Note("clear", id_); break;
      case SurfaceChange::kTextAdded: {
        const TextRun& t = f.texts.back();
        b_.Note("text", id_, {t.x, t.y});
        // Note has just pushed this call's line, so back() is that line. With logging off nothing
        // was pushed, and log may be empty.
        if (b_.logging) b_.log.back().append(" ").append(t.text);
        break;
      }
      case SurfaceChange::kLine: {
        const LineState& l = f.lines[size_t(index)];
        b_.Note("line", id_, {index, l.x1, l.y1, l.x2, l.y2});
        break;
      }
    }
  }
  // The font's metrics, also of a window destroyed from outside.
  int32_t TextWidth(std::string_view utf8) override {
    // Measured in logical pixels and then scaled, so rounding happens before the scale: a width of
    // 18 at scale 2 is 36.
    return MeasureText(utf8, FontOf(design_)) * b_.Scale();
  }
  int32_t TextHeight() override { return LineHeight(FontOf(design_)) * b_.Scale(); }
  void RunModal() override { b_.RunModal(id_); }
  int32_t TrackPopupMenu(const Menu& menu) override { return b_.TrackPopupMenu(menu); }

 private:
  // A window destroyed from outside has no state: asking it anything is the front end's fault.
  WindowState& S() { return b_.windows_.at(id_); }

  // The destructor calls into the backend, so the backend must outlive its Natives.
  HeadlessBackend& b_;
  uint64_t id_;
  // Held here as well as in the state, so that the text metrics still work once the state is
  // erased.
  const WindowDesign& design_;
};

HeadlessBackend::HeadlessBackend(ScreenConfig config) { Configure(config); }
HeadlessBackend::~HeadlessBackend() = default;

// A configured scale of 0 or less counts as 1, which keeps the products below from collapsing to
// nothing.
int32_t HeadlessBackend::Scale() const { return std::max(config_.scale, 1); }

// With the default sizes at scale 2 this gives (0 + 738) * 2 = 1476, unless a device-pixel edge is
// configured.
int32_t HeadlessBackend::WorkAreaBottom() const {
  if (config_.workAreaBottomDevicePx >= 0) return config_.workAreaBottomDevicePx;
  return (config_.workAreaTopPx + config_.workAreaHeightPx) * Scale();
}

// The screen as the front end reads it, made once per change: it is read several times a
// pass.
void HeadlessBackend::Configure(const ScreenConfig& config) {
  // Stored first, because Scale and WorkAreaBottom read config_ and not the argument.
  config_ = config;
  const int32_t k = Scale();
  screen_ = {.captionPx = config_.captionPx * k,
             .tppX = config_.tppX,
             .tppY = config_.tppY,
             .scale = k,
             .uiScale = config_.uiScale};
  auto device = [k](const Rect& r) {
    return Rect{r.left * k, r.top * k, r.right * k, r.bottom * k};
  };
  // Cleared because others and docks are appended to below; without this a second Configure would
  // keep the old monitors and docks.
  desktop_ = {};
  desktop_.root = {0, 0, config_.widthPx * k, config_.heightPx * k};
  desktop_.primary = config_.monitors.empty() ? desktop_.root : device(config_.monitors[0]);
  for (size_t i = 1; i < config_.monitors.size(); ++i)
    desktop_.others.push_back(device(config_.monitors[i]));
  // Each dock is a copy, so config_ stays in logical pixels and passing Config() back in does not
  // scale twice.
  for (Dock d : config_.docks) {
    Strut& s = d.strut;
    for (int32_t* v : {&s.left, &s.right, &s.top, &s.bottom}) *v *= k;
    // The ends are inclusive: the last logical pixel's last device pixel. A stretch of 0
    // to 0 names none, at any scale.
    auto stretch = [k](int32_t& start, int32_t& end) {
      if (start == 0 && end == 0) return;
      start *= k;
      // At scale 2 a stretch of 0 to 99 becomes 0 to 199; end * k alone would give 198 and lose
      // the last device pixel.
      end = end * k + k - 1;
    };
    stretch(s.leftStartY, s.leftEndY);
    stretch(s.rightStartY, s.rightEndY);
    stretch(s.topStartX, s.topEndX);
    stretch(s.bottomStartX, s.bottomEndX);
    d.frame = device(d.frame);
    desktop_.docks.push_back(d);
  }
  if (config_.workAreaPublished)
    desktop_.workArea = Rect{0, config_.workAreaTopPx * k, config_.widthPx * k, WorkAreaBottom()};
  desktop_.outlineLate = config_.outlineLate;
}

// ---- Clock and pumping.

void HeadlessBackend::Sleep(uint32_t ms) {
  // Events that fall due during the sleep do not run here; they wait for the next Pump.
  sleeps_.push_back(ms);
  now_ += ms;
}

void HeadlessBackend::Pump() {
  ++pumps_;
  // The front is looked at afresh each round, so an event that schedules another one already due
  // has it run in this same pump.
  while (!scheduled_.empty() && Due(scheduled_.front())) {
    // Taken out of the queue before it runs, because the event may call At, which inserts into
    // scheduled_ and would move the entry being executed.
    const std::function<void()> run = std::move(scheduled_.front().run);
    scheduled_.erase(scheduled_.begin());
    run();
  }
  if (onPump) onPump();
  for (; forwardRequests_ > 0; --forwardRequests_) DesktopAsksForward();
  // Only what was queued before this pump; handlers may queue more for the next one.
  std::vector<Input> batch;
  batch.swap(pending_);
  for (const Input& in : batch) Deliver(in);
}

// The signed difference keeps the order right across the counter's wrap: with an entry at
// 0xFFFFFFF0, an event for 0x10 differs by 32 and goes after it. This holds for times less than
// 2^31 ms apart.
void HeadlessBackend::At(uint32_t ms, std::function<void()> event) {
  // After every event due no later: two at one time run in the order they were given.
  auto it = scheduled_.begin();
  while (it != scheduled_.end() && int32_t(ms - it->at) >= 0) ++it;
  scheduled_.insert(it, Event{ms, std::move(event)});
}

// Moves the clock but runs nothing: the event it waited for runs at the next Pump. A wait that
// returns at once is recorded as 0.
bool HeadlessBackend::WaitForEvent() {
  uint32_t waited = 0;
  if (pending_.empty() && forwardRequests_ == 0 && !scheduled_.empty() &&
      !Due(scheduled_.front())) {
    // Unsigned subtraction gives the right distance even when the event lies beyond the wrap.
    waited = scheduled_.front().at - now_;
    now_ = scheduled_.front().at;
  }
  waits_.push_back(waited);
  return true;
}

void HeadlessBackend::MessageBox(std::string_view text, std::string_view caption) {
  messageBoxes_.push_back({std::string(text), std::string(caption)});
}

void HeadlessBackend::EndProcess(int code) { throw ProcessEnded{code}; }

// ---- Input.

void HeadlessBackend::InjectPress(int32_t x, int32_t y, int16_t button, int16_t shift) {
  pending_.push_back({Input::kPress, x, y, button, shift});
}

void HeadlessBackend::InjectRelease(int32_t x, int32_t y, int16_t button) {
  pending_.push_back({Input::kRelease, x, y, button, 0});
}

void HeadlessBackend::InjectClick(int32_t x, int32_t y, int16_t button) {
  InjectPress(x, y, button);
  InjectRelease(x, y, button);
}

// The label is asked for in coordinates relative to the window's corner. The label pointer may be
// null when the caller wants just the window.
const WindowState* HeadlessBackend::HitTest(int32_t x, int32_t y, int32_t* label) const {
  const uint64_t id = TargetAt(x, y);
  const WindowState* s = id ? &windows_.at(id) : nullptr;
  if (label) *label = s ? s->owner->LabelAt(x - s->geometry.x, y - s->geometry.y) : -1;
  return s;
}

uint64_t HeadlessBackend::TargetAt(int32_t x, int32_t y) const {
  const WindowState* top = nullptr;
  uint64_t topId = 0;
  for (const auto& [id, s] : windows_) {
    // A window below the best one so far is dropped before its outline is looked at. The map runs
    // in id order, not stacking order, so the whole map is searched.
    if (!TakesInput(s) || !Holds(s.geometry, x, y) || (top && s.z < top->z)) continue;
    if (s.region && !s.region->Contains(x - s.geometry.x, y - s.geometry.y)) continue;
    top = &s;
    topId = id;
  }
  // Foreign windows matter just where they lie above the window found; one beneath it does not
  // block the press.
  for (const auto& [id, f] : foreign_)
    if (top && f.z > top->z && Holds(f.geometry, x, y)) return 0;  // another program's
  return topId;
}

// Compares whole rectangles, ignoring outlines. Touching is not covering: a window at 0 with width
// 32 and a foreign one starting at x 32 do not overlap.
bool HeadlessBackend::CoveredByForeign(const WindowState& s) const {
  const PixelGeometry& a = s.geometry;
  for (const auto& [id, f] : foreign_) {
    const PixelGeometry& b = f.geometry;
    if (f.z > s.z && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
        b.y < a.y + a.height)
      return true;
  }
  return false;
}

uint64_t HeadlessBackend::AddForeignWindow(const PixelGeometry& geometry, Color color) {
  const uint64_t id = nextId_++;
  foreign_.emplace(id, Foreign{geometry, color, nextZ_++});
  return id;
}

void HeadlessBackend::RaiseForeign(uint64_t id) {
  if (auto it = foreign_.find(id); it != foreign_.end()) it->second.z = nextZ_++;
}

void HeadlessBackend::RemoveForeign(uint64_t id) { foreign_.erase(id); }

void HeadlessBackend::NewWindowManager(uint64_t foreign) {
  RaiseForeign(foreign);
  // The sinks are collected first, because a handler may create or destroy windows and so change
  // windows_ under the loop.
  std::vector<InputSink*> sinks;
  for (const auto& [id, s] : windows_) sinks.push_back(s.sink);
  for (InputSink* sink : sinks) sink->Disturbed(Disturbance::kCovered);
}

void HeadlessBackend::WindowsOutdated() {
  std::vector<InputSink*> sinks;
  for (const auto& [id, s] : windows_)
    if (s.design->kind == WindowKind::kSprite) sinks.push_back(s.sink);
  for (InputSink* sink : sinks) sink->Disturbed(Disturbance::kOutdated);
}

// As a window system does: a press goes to the window under the pointer, which takes the
// mouse until that button is released.
void HeadlessBackend::Deliver(const Input& in) {
  const uint64_t under = TargetAt(in.x, in.y);
  if (in.kind == Input::kPress) {
    // Set even when nothing was hit, so the release after a press on the bare desktop reaches no
    // window. A press of a second button moves the grab to the window under it.
    grab_ = under;
    grabButton_ = in.button;
    if (under == 0) return;
    const WindowState& s = windows_.at(under);
    s.sink->ButtonDown(in.button, in.shift, in.x - s.geometry.x, in.y - s.geometry.y);
    return;
  }
  // Read before the grab is cleared. Releasing a button other than the one that took the grab is
  // still told to the holder, but leaves the grab in place.
  const uint64_t to = grab_;
  if (in.button == grabButton_) grab_ = 0;
  if (to == 0) return;
  const WindowState& s = windows_.at(to);
  // The coordinates may be negative or past the window's size, since the pointer may have left it;
  // the last argument says whether the release fell on the same window.
  s.sink->ButtonUp(in.button, in.x - s.geometry.x, in.y - s.geometry.y, under == to);
}

// ---- Modal parts.

void HeadlessBackend::RunModal(uint64_t id) {
  ++modalsRun_;
  while (windows_.count(id)) {  // onModal does not run for a dialog already closed
    if (onModal) onModal();
    // Looked up again because onModal may have closed the dialog or changed the map.
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    InputSink& sink = *it->second.sink;
    if (dialogActions_.empty()) {
      // Copied now, as CloseBox may erase the state it is read from.
      const std::string name = it->second.design->name ? it->second.design->name : "?";
      sink.CloseBox();
      // A close box handler that leaves the dialog open but queues an action has not failed: the
      // loop goes on with that action.
      if (windows_.count(id) && dialogActions_.empty())
        throw ModalLeftOpen("the modal dialog " + name +
                            " is still open: its close box did not close it and no action "
                            "is left");
      continue;
    }
    const DialogAction a = dialogActions_.front();
    // Removed before the sink is called, so a handler that opens another modal dialog starts with
    // the next action instead of this one.
    dialogActions_.erase(dialogActions_.begin());
    switch (a) {
      case DialogAction::kEnter: sink.DialogKeyPressed(DialogKey::kEnter); break;
      case DialogAction::kEscape: sink.DialogKeyPressed(DialogKey::kEscape); break;
      case DialogAction::kCloseBox: sink.CloseBox(); break;
    }
  }
}

int32_t HeadlessBackend::TrackPopupMenu(const Menu& menu) {
  ++menusOpened_;
  lastMenuItems_.clear();
  // An item without text is kept as an empty string, so positions still match the menu's item
  // indexes.
  for (const MenuItem& item : menu.items) lastMenuItems_.emplace_back(item.text ? item.text : "");
  if (menuChoices_.empty()) return -1;
  const int32_t choice = menuChoices_.front();
  menuChoices_.erase(menuChoices_.begin());
  return choice;
}

bool HeadlessBackend::MayCreateRegion() {
  if (!failCreate_) return true;
  failCreate_ = false;
  return false;
}

// ---- Windows.

std::unique_ptr<NativeWindow> HeadlessBackend::CreateWindow(const WindowDesign& design,
                                                            const Surface& surface,
                                                            const PixelGeometry& geometry,
                                                            InputSink& sink) {
  const uint64_t id = nextId_++;
  // The sink must be a Window, since the cast is unchecked. Design, surface and sink are kept as
  // pointers and must outlive the state. Ids start at 1, which leaves 0 free to mean no window.
  windows_.emplace(id, WindowState{.id = id, .owner = static_cast<Window*>(&sink), .design = &design,
                                   .surface = &surface, .sink = &sink, .geometry = geometry,
                                   .region = {}, .z = nextZ_++});
  return std::make_unique<Native>(*this, id, design);
}

void HeadlessBackend::MoveFromOutside(const Window& w, int32_t x, int32_t y) {
  // The window must still have its state, as State's result is used unchecked. The write skips
  // Note: a move from outside is no screen call of the program's.
  WindowState* s = Mutable(State(w)->id);
  s->geometry.x = x;
  s->geometry.y = y;
  s->sink->Disturbed(Disturbance::kMoved);
}

void HeadlessBackend::CloseFromOutside(const Window& w) { State(w)->sink->CloseBox(); }

void HeadlessBackend::EndSession() { SystemAsksToEnd(); }

void HeadlessBackend::HideFromOutside(const Window& w) {
  WindowState* s = Mutable(State(w)->id);
  s->visible = false;
  s->sink->Disturbed(Disturbance::kHidden);
}

void HeadlessBackend::DestroyFromOutside(const Window& w) {
  const WindowState* s = State(w);
  // Id and sink are copied out because the erase frees the state. The sink is told afterwards, so
  // its handler already finds the window gone, while the Native object lives on until its owner
  // drops it.
  const uint64_t id = s->id;
  InputSink* sink = s->sink;
  if (grab_ == id) grab_ = 0;
  windows_.erase(id);
  sink->Disturbed(Disturbance::kGone);
}

namespace {

// At 9 points an em is 13.09 and rounds to 13, while half an em is 6.55 and rounds to 7: two ASCII
// characters then measure 14, one more than a full-width one.
constexpr double kEmPerPoint = 12.0 / 8.25;

int32_t Em(const Font& font, double ems) {
  return int32_t(std::lround(double(font.points) * kEmPerPoint * ems));
}

}  // namespace

const Font& HeadlessBackend::FontOf(const WindowDesign& design) {
  return design.font ? *design.font : kDefaultFont;
}

int32_t HeadlessBackend::LineHeight(const Font& font) { return Em(font, 1); }

int32_t HeadlessBackend::MeasureText(std::string_view utf8, const Font& font) {
  const int32_t half = Em(font, 0.5), full = Em(font, 1);
  int32_t width = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = uint8_t(utf8[i]);
    if (lead < 0x80) {
      width += half;
      ++i;
      continue;
    }
    // A well-formed sequence counts once; a stray byte counts as a character of its own.
    const size_t len = lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 1;
    // Counts the lead byte and the continuation bytes that really follow it, stopping at the end
    // of the text.
    size_t n = 1;
    while (n < len && i + n < utf8.size() && (uint8_t(utf8[i + n]) & 0xC0) == 0x80) ++n;
    width += full;
    // A cut-off sequence advances by one byte, so its leftovers are counted again: E3 81 alone
    // measures two ems, 24 at 8.25 points.
    i += n == len ? len : 1;
  }
  return width;
}

// ---- Reading the windows.

const WindowState* HeadlessBackend::State(const Window& w) const {
  return State(w.Native());
}

const WindowState* HeadlessBackend::State(const NativeWindow* w) const {
  // States are keyed by id and hold no Native pointer, so the search goes through the owners. The
  // null check keeps an owner that has no native window from matching a null argument.
  for (const auto& [id, s] : windows_)
    if (s.owner->Native() == w && w) return &s;
  return nullptr;
}

WindowState* HeadlessBackend::Mutable(uint64_t id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

std::vector<const WindowState*> HeadlessBackend::Windows() const {
  std::vector<const WindowState*> out;
  out.reserve(windows_.size());
  for (const auto& [id, s] : windows_) out.push_back(&s);
  // Stacking numbers are handed out once each, so there are no ties and the order is fully
  // determined.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->z < b->z; });
  return out;
}

void HeadlessBackend::Note(const char* what, uint64_t id, std::initializer_list<int64_t> args) {
  // Counted before the logging check, so ScreenCalls works with the log off.
  ++screenCalls_;
  if (!logging) return;
  // Pushed together with the line below, which keeps logTimes and log the same length as long as
  // both are cleared together.
  logTimes.push_back(now_);
  const WindowState* s = Mutable(id);
  std::string line = what;
  line.append(" ").append(s && s->design->name ? s->design->name : "?");
  for (int64_t a : args) line.append(" ").append(std::to_string(a));
  log.push_back(std::move(line));
}

}  // namespace plat::headless
