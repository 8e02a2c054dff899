// The two ways a sprite meets the window manager: past it, and managed by it.
#include "platform/qt/sprite_policy.h"

#include <algorithm>
#include <optional>
#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include "platform/qt/window_widget.h"
#include "platform/qt/x11/managed_sprite.h"
#include "platform/qt/x11/shadows.h"
#include "platform/qt/x11/sprite_requests.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/window_manager.h"
#include "platform/qt/x11/work_area.h"

namespace plat::qt {
namespace {

// The published work area, read again only when it may have changed.
std::optional<Rect> WorkArea() {
  static unsigned long epoch = ~0ul;
  static std::optional<Rect> area;
  if (const unsigned long now = x11::WorkAreaEpoch(); now != epoch || !area) {
    epoch = now;
    area = x11::PublishedWorkArea();
  }
  return area;
}

// The box moved the least way that puts it wholly inside the work area; none when it is
// inside already or cannot fit.
std::optional<QRect> PushedInside(const QRect& box) {
  const std::optional<Rect> a = WorkArea();
  if (!a || box.width() > a->right - a->left || box.height() > a->bottom - a->top) return std::nullopt;
  const int x = std::clamp(box.x(), a->left, a->right - box.width());
  const int y = std::clamp(box.y(), a->top, a->bottom - box.height());
  if (x == box.x() && y == box.y()) return std::nullopt;
  return QRect(QPoint(x, y), box.size());
}

// Past the window manager, which keeps the windows it manages inside the work area, a
// sprite stands exactly where it is put, also below the floor line and off the screen,
// with no frame and no taskbar entry; the program keeps it under the taskbar.
class PastWindowManager final : public SpritePolicy {
 public:
  bool Managed() const override { return false; }
  Qt::WindowFlags Flags() const override {
    return Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
  }
  bool Maps(const QRect&) const override { return true; }
  // The toolkit keeps it as shown and repaints it when it is exposed again.
  bool Remap(WindowWidget& w, bool shown) const override {
    return shown ? x11::Map(w.X11()) : x11::Unmap(w.X11());
  }
  bool MayShowNow(WindowWidget&, std::function<void()>) const override { return true; }
  // The toolkit counts a window it hid as exposed only once it hears of its map.
  void BeforeShow(WindowWidget& w) const override { x11::HearOf(w.X11(), true, true); }
  // A window the server paints needs no structure notices (the toolkit is told of its
  // moves, TellToolkitPlace) nor exposures (each new outline makes some): each would wake
  // the toolkit. One it paints does not paint what comes out from under the taskbar
  // without them; the echoes of our moves are dropped before it sees them (EventFilter).
  void AfterShow(WindowWidget& w) const override {
    if (w.Plain()) x11::HearOf(w.X11(), false, false);
    if (w.testAttribute(Qt::WA_TranslucentBackground)) x11::ForgetEarlyShadow(w.X11());
  }
  void BeforeHide(WindowWidget&) const override {}
  // Directly below the lowest window kept above the ordinary ones; at the top when there
  // is none. Never at the bottom: a window manager may keep a full-screen window of its
  // own down there, which would then take every press.
  void Stack(WindowWidget& w, bool) const override {
    if (!x11::StackBelow(w.X11(), x11::LowestKeptAbove())) w.raise();
  }
};

// A plain frameless window, of the type the toolkit gives those, so that no window
// manager hides it with an inactive program's tools. It keeps it under its docks.
class ManagedByWindowManager final : public SpritePolicy {
 public:
  bool Managed() const override { return true; }
  Qt::WindowFlags Flags() const override {
    return Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
           Qt::NoDropShadowWindowHint;
  }
  // A window manager keeps its windows inside the work area: one wholly outside it, which
  // shows nothing anyway (the front end clips sprites to it), is withdrawn instead of
  // pulled back in. KWin placed a figure waiting below the floor mid-screen.
  bool Maps(const QRect& box) const override {
    if (const std::optional<Rect> a = WorkArea())
      return box.intersects(QRect(QPoint(a->left, a->top), QPoint(a->right - 1, a->bottom - 1)));
    const QScreen* screen = QGuiApplication::primaryScreen();
    return !screen || box.intersects(screen->virtualGeometry());
  }
  // Withdrawn and mapped again the toolkit's way, which tells the window manager.
  bool Remap(WindowWidget&, bool) const override { return false; }
  // Not before the window manager has withdrawn it: it would drop the state set for the map.
  bool MayShowNow(WindowWidget& w, std::function<void()> show) const override {
    return !x11::MapWhenWithdrawn(w.X11(), std::move(show));
  }
  // Its buttons are ours before the window manager manages it (x11::ClaimButtons). KWin
  // does not map a new window at a place partly outside the work area: it places it itself
  // (centred) until the next move. Such a window is mapped where the window manager keeps
  // it anyway, pushed inside.
  void BeforeShow(WindowWidget& w) const override {
    x11::ClaimButtons(w.X11());
    x11::SkipWhenMapped(w.X11());
    if (const std::optional<QRect> inside = PushedInside(w.geometry())) w.setGeometry(*inside);
  }
  // No unmap and map: the window manager would withdraw it and manage it afresh. The
  // buttons claimed again where the toolkit's show made a new window, before the window
  // manager has read the map it asks for.
  void AfterShow(WindowWidget& w) const override { x11::ClaimButtons(w.X11()); }
  void BeforeHide(WindowWidget& w) const override { x11::Withdrawing(w.X11()); }
  void Stack(WindowWidget& w, bool justShown) const override { x11::RaiseManaged(w.X11(), justShown); }
};

const PastWindowManager g_past;
const ManagedByWindowManager g_managed;
std::optional<bool> g_managedChosen;  // none before the first window is made
std::string g_chosenUnder;              // the window manager's name then

// Once a new window manager has settled in, or a compositor came: where it wants sprites
// of the other kind, each one is outdated, and the front end makes it again under the new
// policy. Managed sprites stay so under a new manager of the same name: it took in its
// docks and started its compositor after it settled in (KWin replaced on a loaded machine).
void ChooseAgain() {
  if (!g_managedChosen) return;
  const bool managed = x11::SpritesManaged();
  const std::string under = x11::WindowManagerName();
  if (managed == *g_managedChosen || (*g_managedChosen && !under.empty() && under == g_chosenUnder)) return;
  g_managedChosen = managed;
  g_chosenUnder = under;
  const SpritePolicy* now = &SpritePolicyOfDesktop();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* w = dynamic_cast<WindowWidget*>(top);
    if (w && w->Sprite() && w->Sprite() != now && w->X11().disturbed)
      w->X11().disturbed(Disturbance::kOutdated, 0, 0);
  }
}

}  // namespace

const SpritePolicy& SpritePolicyOfDesktop() {
  if (!g_managedChosen) {
    g_managedChosen = x11::SpritesManaged();
    g_chosenUnder = x11::WindowManagerName();
    x11::OnWindowManagerSettled(&ChooseAgain);
  }
  return *g_managedChosen ? static_cast<const SpritePolicy&>(g_managed) : g_past;
}

}  // namespace plat::qt
