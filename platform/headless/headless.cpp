#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace plat::headless {
namespace {

uint64_t IdOf(NativeWindow w) { return uint64_t(reinterpret_cast<uintptr_t>(w)); }
NativeWindow WindowOf(uint64_t id) { return reinterpret_cast<NativeWindow>(uintptr_t(id)); }

int32_t NearestPixel(double twips, double twipsPerPixel) {
  return int32_t(std::lrint(twips / twipsPerPixel));
}

bool TakesInput(const WindowState& s) {
  return s.visible && s.design->enabled &&
         (s.design->kind == WindowKind::kSprite || s.design->kind == WindowKind::kDialog);
}

bool Holds(const PixelGeometry& g, int32_t x, int32_t y) {
  return x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + g.height;
}

}  // namespace

HeadlessBackend::HeadlessBackend(ScreenConfig config) : config_(config) {}
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Configure(const ScreenConfig& config) { config_ = config; }

int32_t HeadlessBackend::SystemMetric(int32_t index) {
  switch (index) {
    case SM_CYCAPTION: return config_.captionPx;
    case SM_CYFULLSCREEN: return config_.workAreaHeightPx - config_.captionPx;
    default: return 0;
  }
}

// ---- Clock and pumping.

void HeadlessBackend::Sleep(uint32_t ms) {
  sleeps_.push_back(ms);
  now_ += ms;
}

void HeadlessBackend::Pump() {
  ++pumps_;
  if (onPump) onPump();
  // Only what was queued before this pump; handlers may queue more for the next one.
  std::vector<Input> batch;
  batch.swap(pending_);
  for (const Input& in : batch) Deliver(in);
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

const WindowState* HeadlessBackend::HitTest(int32_t x, int32_t y, int32_t* label) const {
  const uint64_t id = TargetAt(x, y, label);
  return id ? &windows_.at(id) : nullptr;
}

uint64_t HeadlessBackend::TargetAt(int32_t x, int32_t y, int32_t* label) const {
  if (label) *label = -1;
  const WindowState* top = nullptr;
  uint64_t topId = 0;
  for (const auto& [id, s] : windows_) {
    if (!TakesInput(s) || !Holds(s.geometry, x, y) || (top && s.z < top->z)) continue;
    if (s.region && !s.region->Contains(x - s.geometry.x, y - s.geometry.y)) continue;
    top = &s;
    topId = id;
  }
  if (!top || !label) return topId;
  const double tx = config_.tppX, ty = config_.tppY;
  const int32_t lx = x - top->geometry.x, ly = y - top->geometry.y;
  const auto& labels = top->design->labels;
  for (size_t i = labels.size(); i-- > 0;) {  // the last-declared label lies on top
    const LabelDesign& l = labels[i];
    const int32_t left = NearestPixel(l.left, tx), upper = NearestPixel(l.top, ty);
    if (lx >= left && lx < left + NearestPixel(l.width, tx) && ly >= upper &&
        ly < upper + NearestPixel(l.height, ty)) {
      *label = int32_t(i);
      break;
    }
  }
  return topId;
}

void HeadlessBackend::Deliver(const Input& in) {
  int32_t label = -1;
  uint64_t id = TargetAt(in.x, in.y, &label);
  if (modalId_ != 0 && id != modalId_) id = 0;  // a modal dialog takes all input
  if (in.kind == Input::kPress) {
    pressTarget_.reset();
    if (id == 0) return;
    // Only the left button makes a click, as on the desktop backends.
    if (in.button == kLeftButton) pressTarget_ = std::make_pair(id, label);
    const WindowState& s = windows_.at(id);
    // The handler may destroy the window: nothing of it is touched afterwards.
    s.owner->DeliverMouseDown(label, in.button, in.shift, in.x - s.geometry.x,
                              in.y - s.geometry.y);
    return;
  }
  const bool completes =
      id != 0 && in.button == kLeftButton && pressTarget_ == std::make_pair(id, label);
  pressTarget_.reset();
  if (completes) windows_.at(id).owner->DeliverClick(label);
}

// ---- Modal parts.

void HeadlessBackend::RunModal(NativeWindow window) {
  ++modalsRun_;
  const uint64_t id = IdOf(window);
  // Restores the outer dialog also when a handler ends the program by throwing.
  struct ModalScope {
    uint64_t& slot;
    uint64_t saved;
    ~ModalScope() { slot = saved; }
  } scope{modalId_, modalId_};
  modalId_ = id;
  while (windows_.count(id)) {  // onModal does not run for a dialog already closed
    if (onModal) onModal();
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    Window* owner = it->second.owner;
    if (dialogActions_.empty()) {
      owner->DeliverCloseBox();
      if (dialogActions_.empty()) return;  // closed or not, never hang
      continue;
    }
    const DialogAction a = dialogActions_.front();
    dialogActions_.erase(dialogActions_.begin());
    switch (a) {
      case DialogAction::kEnter: {
        const auto& buttons = it->second.design->buttons;
        for (size_t i = 0; i < buttons.size(); ++i)
          if (buttons[i].isDefault) {
            owner->DeliverButtonClick(int32_t(i));
            break;
          }
        break;
      }
      case DialogAction::kEscape: break;  // no cancel button
      case DialogAction::kCloseBox: owner->DeliverCloseBox(); break;
    }
  }
}

int32_t HeadlessBackend::TrackPopupMenu(NativeWindow, const Menu&) {
  ++menusOpened_;
  if (menuChoices_.empty()) return -1;
  const int32_t choice = menuChoices_.front();
  menuChoices_.erase(menuChoices_.begin());
  return choice;
}

// ---- Regions.

RegionHandle HeadlessBackend::CreateRegion(const XForm* xform, uint32_t byteCount,
                                           const void* data) {
  if (failCreate_) {
    failCreate_ = false;
    return nullptr;
  }
  std::optional<RectRegion> r = RectRegion::FromRecord(xform, byteCount, data);
  if (!r) return nullptr;
  auto* h = reinterpret_cast<RegionHandle>(uintptr_t(nextId_++));
  regions_.emplace(h, std::move(*r));
  return h;
}

bool HeadlessBackend::DeleteRegion(RegionHandle region) { return regions_.erase(region) == 1; }

bool HeadlessBackend::RectInRegion(RegionHandle region, const Rect& rect) {
  const RectRegion* r = Region(region);
  return r && r->Intersects(rect);
}

int32_t HeadlessBackend::ApplyRegion(NativeWindow window, RegionHandle region, bool) {
  if (failApply_) {
    failApply_ = false;
    return 0;
  }
  WindowState* s = Mutable(window);
  if (!s) return 0;
  if (region == nullptr) {
    s->region.reset();  // no region: the whole rectangle again
  } else {
    auto it = regions_.find(region);
    if (it == regions_.end()) return 0;
    s->region = std::move(it->second);
    regions_.erase(it);  // the window system owns it now
  }
  ++s->outlineChanges;
  Note("region", window, {s->region ? int64_t(s->region->Rects().size()) : 0});
  return 1;
}

const RectRegion* HeadlessBackend::Region(RegionHandle h) const {
  auto it = regions_.find(h);
  return it == regions_.end() ? nullptr : &it->second;
}

// ---- Windows.

NativeWindow HeadlessBackend::CreateWindow(Window& owner, const WindowDesign& design,
                                           const PixelGeometry& geometry) {
  const uint64_t id = nextId_++;
  WindowState s{.owner = &owner, .design = &design, .geometry = geometry,
                .backColor = design.backColor, .picture = design.picture, .region = {},
                .texts = {}, .lines = {}, .z = nextZ_++};
  s.lines.reserve(design.lines.size());
  for (const LineDesign& l : design.lines)
    s.lines.push_back({NearestPixel(l.x1, config_.tppX), NearestPixel(l.y1, config_.tppY),
                       NearestPixel(l.x2, config_.tppX), NearestPixel(l.y2, config_.tppY),
                       l.systemTextColor ? Color(0) : l.color, l.widthPx});
  windows_.emplace(id, std::move(s));
  return WindowOf(id);
}

void HeadlessBackend::DestroyWindow(NativeWindow window) {
  if (State(window)) Note("destroy", window);
  windows_.erase(IdOf(window));
}

void HeadlessBackend::SetGeometry(NativeWindow window, const PixelGeometry& g) {
  if (WindowState* s = Mutable(window)) {
    s->geometry = g;
    Note("geometry", window, {g.x, g.y, g.width, g.height});
  }
}

void HeadlessBackend::SetVisible(NativeWindow window, bool visible) {
  if (WindowState* s = Mutable(window)) {
    s->visible = visible;
    Note("visible", window, {visible});
  }
}

void HeadlessBackend::Raise(NativeWindow window) {
  if (WindowState* s = Mutable(window)) {
    s->z = nextZ_++;
    Note("raise", window);
  }
}

void HeadlessBackend::SetBackColor(NativeWindow window, Color color) {
  if (WindowState* s = Mutable(window)) {
    s->backColor = color;
    Note("backcolor", window, {color});
  }
}

void HeadlessBackend::SetPicture(NativeWindow window, const Picture* picture) {
  if (WindowState* s = Mutable(window)) {
    s->picture = picture;
    Note("picture", window, {picture ? picture->width : 0, picture ? picture->height : 0});
  }
}

void HeadlessBackend::ClearSurface(NativeWindow window) {
  if (WindowState* s = Mutable(window)) {
    s->texts.clear();
    Note("clear", window);
  }
}

void HeadlessBackend::DrawText(NativeWindow window, int32_t xPx, int32_t yPx,
                               std::string_view utf8, Color color) {
  if (WindowState* s = Mutable(window)) {
    s->texts.push_back({xPx, yPx, std::string(utf8), color, MeasureText(utf8)});
    Note("text", window, {xPx, yPx});
    if (logging) log.back().append(" ").append(utf8);
  }
}

int32_t HeadlessBackend::TextWidthPx(NativeWindow, std::string_view utf8) {
  return MeasureText(utf8);
}

int32_t HeadlessBackend::TextHeightPx(NativeWindow) { return 12; }

void HeadlessBackend::SetLine(NativeWindow window, int32_t index, int32_t x1, int32_t y1,
                              int32_t x2, int32_t y2) {
  WindowState* s = Mutable(window);
  if (!s || index < 0 || size_t(index) >= s->lines.size()) return;
  LineState& l = s->lines[size_t(index)];
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  Note("line", window, {index, x1, y1, x2, y2});
}

int32_t HeadlessBackend::MeasureText(std::string_view utf8) {
  int32_t width = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = uint8_t(utf8[i]);
    if (lead < 0x80) {
      width += 6;
      ++i;
      continue;
    }
    // A well-formed sequence counts once; a stray byte counts as a character of its own.
    const size_t len = lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 1;
    size_t n = 1;
    while (n < len && i + n < utf8.size() && (uint8_t(utf8[i + n]) & 0xC0) == 0x80) ++n;
    width += 12;
    i += n == len ? len : 1;
  }
  return width;
}

// ---- Reading the windows.

const WindowState* HeadlessBackend::State(const Window& w) const { return State(w.hWnd()); }

const WindowState* HeadlessBackend::State(NativeWindow w) const {
  auto it = windows_.find(IdOf(w));
  return it == windows_.end() ? nullptr : &it->second;
}

WindowState* HeadlessBackend::Mutable(NativeWindow w) {
  auto it = windows_.find(IdOf(w));
  return it == windows_.end() ? nullptr : &it->second;
}

std::vector<const WindowState*> HeadlessBackend::Windows() const {
  std::vector<const WindowState*> out;
  out.reserve(windows_.size());
  for (const auto& [id, s] : windows_) out.push_back(&s);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->z < b->z; });
  return out;
}

void HeadlessBackend::Note(const char* what, NativeWindow w, std::initializer_list<int64_t> args) {
  ++screenCalls_;
  if (!logging) return;
  const WindowState* s = State(w);
  std::string line = what;
  line.append(" ").append(s && s->design->name ? s->design->name : "?");
  for (int64_t a : args) line.append(" ").append(std::to_string(a));
  log.push_back(std::move(line));
}

}  // namespace plat::headless
