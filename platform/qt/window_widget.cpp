#include "platform/qt/window_widget.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "platform/qt/handler_scope.h"
#include "platform/qt/label_widget.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/resources.h"
#include "platform/qt/x11.h"

namespace plat::qt {
namespace {

Qt::WindowFlags FlagsFor(WindowKind kind) {
  // A window of its own, transient for nothing; x11::FixedDialogFrame gives it its frame
  // and type.
  if (kind == WindowKind::kDialog)
    return Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // Past the window manager, which keeps the windows it manages inside the work area, a
  // sprite stands exactly where it is put, also below the floor line and off the screen,
  // with no frame and no taskbar entry. StackAsSprite keeps it under the taskbar.
  // Managed (x11::SpritesManaged), it is a plain frameless window, of the type the toolkit
  // gives those, so that no window manager hides it with an inactive program's tools.
  if (x11::SpritesManaged())
    return Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
           Qt::NoDropShadowWindowHint;
  return Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
         Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
}

int16_t ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
  }
}

int16_t ShiftCode(Qt::KeyboardModifiers m) {
  return int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                 (m & Qt::AltModifier ? 4 : 0));
}

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// X11 coordinates are 16-bit.
int ClampCoord(int64_t v) { return int(std::clamp<int64_t>(v, -32768, 32767)); }

bool OnScreen(const QRect& r) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return !screen || r.intersects(screen->virtualGeometry());
}

// One of the program's own windows: never taken for a panel of the window manager, nor
// for a window that covers a sprite.
bool IsOurs(unsigned long xWindow) { return QWidget::find(WId(xWindow)) != nullptr; }
bool IsSpriteWindow(unsigned long xWindow) {
  const auto* w = dynamic_cast<const WindowWidget*>(QWidget::find(WId(xWindow)));
  return w && w->IsSprite() && !w->Managed();
}

}  // namespace

// ---- The widget: painting and input.

WindowWidget::WindowWidget(const WindowDesign& design, const Surface& surface, InputSink& sink,
                           Resources& resources)
    : QWidget(nullptr, FlagsFor(design.kind)),
      design_(design),
      surface_(&surface),
      sink_(&sink),
      resources_(resources),
      font_(resources.FontOf(design.font, design.kind == WindowKind::kDialog)) {
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent fills every pixel
  setAttribute(Qt::WA_NoSystemBackground);
  setFont(font_);
  if (IsSprite()) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Under a compositing manager: the visual with alpha, which compositors leave without
    // a shadow; where the shape is not honoured (XWayland) the pixels the server never
    // painted, outside the outline, stay transparent. Without a compositing manager the
    // server would composite such a window itself on every move.
    if (x11::HasTranslucentVisual() && x11::CompositorRunning())
      setAttribute(Qt::WA_TranslucentBackground);
  }
  if (design.cursor) setCursor(resources.CursorOf(*design.cursor));
  setEnabled(design.enabled);
  BuildElements();
  plain_ = IsSprite() && !surface.picture && design.labels.empty() && design.images.empty() &&
           design.lines.empty() && design.buttons.empty() && x11::CanSetBackground();
  if (plain_) setAttribute(Qt::WA_PaintOnScreen);
  if (!IsSprite()) SetUpDialog();
}

void WindowWidget::BuildElements() {
  const QColor back = ToQColor(surface_->backColor);
  // Later labels lie above earlier ones, as later children do.
  for (size_t i = 0; i < design_.labels.size(); ++i)
    new LabelWidget(*this, design_.labels[i], ToQRect(surface_->labels[i]), back, resources_);
  for (size_t i = 0; i < design_.buttons.size(); ++i) {
    const ButtonDesign& d = design_.buttons[i];
    auto* button = new QPushButton(QString::fromUtf8(d.text ? d.text : ""), this);
    button->setGeometry(ToQRect(surface_->buttons[i]));
    button->setFont(resources_.ToolkitFont(button->font()));
    button->setAutoDefault(false);
    if (int32_t(i) == surface_->defaultButton) {
      button->setDefault(true);
      defaultButton_ = button;
    }
    const auto index = int32_t(i);
    connect(button, &QPushButton::clicked, this, [this, index] {
      if (!sink_) return;
      HandlerScope scope;
      sink_->DialogButton(index);
    });
  }
}

void WindowWidget::CutOff() {
  sink_ = nullptr;
  surface_ = nullptr;
}

void WindowWidget::LeavePlain() {
  if (!plain_) return;
  plain_ = false;
  setAttribute(Qt::WA_PaintOnScreen, false);
}

bool WindowWidget::TakeTextShown() {
  const bool shown = textShown_;
  textShown_ = false;
  return shown;
}

QPaintEngine* WindowWidget::paintEngine() const {
  return plain_ ? nullptr : QWidget::paintEngine();
}

void WindowWidget::paintEvent(QPaintEvent*) {
  if (plain_ || !surface_) return;  // the server paints the background
  const Surface& s = *surface_;
  QPainter p(this);
  p.fillRect(rect(), ToQColor(s.backColor));
  if (s.picture) p.drawImage(0, 0, resources_.ImageOf(*s.picture));
  if (!s.texts.empty()) {
    p.setFont(font_);
    const int ascent = fontMetrics().ascent();
    for (const TextRun& t : s.texts) {
      p.setPen(ToQColor(t.color));
      p.drawText(t.x, t.y + ascent, QString::fromUtf8(t.text.data(), qsizetype(t.text.size())));
    }
  }
  for (size_t i = 0; i < s.images.size(); ++i) {
    const Picture* picture = design_.images[i].picture;
    if (!picture) continue;
    const QRect r = ToQRect(s.images[i]);
    const QImage& image = resources_.ImageOf(*picture);
    p.drawImage(r.topLeft(), image,
                QRect(0, 0, std::min(r.width(), image.width()), std::min(r.height(), image.height())));
  }
  for (const LineState& l : s.lines) PaintLine(p, l);
}

// Lines end short of their last point; a wide line grows below and to the right of it.
void WindowWidget::PaintLine(QPainter& p, const LineState& l) const {
  const QColor color = l.systemColor ? palette().color(QPalette::WindowText) : ToQColor(l.color);
  const QLine s(l.x1, l.y1, l.x2, l.y2);
  const int width = l.widthPx;
  const int lead = (width - 1) / 2;
  if (s.dy() == 0) {
    p.fillRect(QRect(std::min(s.x1(), s.x2()), s.y1() - lead, std::abs(s.dx()), width), color);
  } else if (s.dx() == 0) {
    p.fillRect(QRect(s.x1() - lead, std::min(s.y1(), s.y2()), width, std::abs(s.dy())), color);
  } else {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(s);
  }
}

// Inside the window's rectangle and its outline: the window's own shown pixels.
bool WindowWidget::Over(QPoint at) const {
  return rect().contains(at) && (mask().isEmpty() || mask().contains(at));
}

void WindowWidget::Pressed(const QMouseEvent& e, QPoint offset) {
  holdsPress_ = true;
  if (!sink_) return;
  const QPoint at = e.position().toPoint() + offset;
  HandlerScope scope;
  sink_->ButtonDown(ButtonCode(e.button()), ShiftCode(e.modifiers()), at.x(), at.y());
  // The handler may have destroyed the QtWindow; nothing here touches it any more.
}

void WindowWidget::Released(const QMouseEvent& e, QPoint offset) {
  holdsPress_ = e.buttons() != Qt::NoButton;
  if (!sink_) return;
  const QPoint at = e.position().toPoint() + offset;
  HandlerScope scope;
  sink_->ButtonUp(ButtonCode(e.button()), at.x(), at.y(), Over(at));
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
  e->accept();
  Pressed(*e, QPoint());
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  Released(*e, QPoint());
}

// Hidden while a button is down: X ends the grab, so no release comes back here.
void WindowWidget::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  LosePress();
}

void WindowWidget::LosePress() {
  if (!holdsPress_) return;
  holdsPress_ = false;
  if (!sink_) return;
  HandlerScope scope;
  sink_->PressLost();
}

// ---- The native window: place, visibility, stacking, outline.

QtWindow::QtWindow(QtBackend& backend, const WindowDesign& design, const Surface& surface,
                   const PixelGeometry& geometry, InputSink& sink, Resources& resources)
    : backend_(backend), widget_(new WindowWidget(design, surface, sink, resources)) {
  static const bool watching = (x11::WatchStacking(&IsOurs, &IsSpriteWindow), true);
  (void)watching;
  SetGeometry(geometry);
}

// The widget may be running the handler that destroys this: it is hidden and cut off now,
// and deleted once no handler is on the stack.
QtWindow::~QtWindow() {
  widget_->CutOff();
  if (modalLoop_) modalLoop_->quit();
  const bool managed = widget_->Managed();
  if (managed) x11::Withdrawing(*widget_);  // as when it hides
  widget_->hide();
  backend_.Bury(widget_, managed && everShown_);
}

void QtWindow::SetGeometry(const PixelGeometry& g) {
  const QPoint origin = backend_.Origin();
  hasArea_ = g.width > 0 && g.height > 0;
  const QRect r(ClampCoord(int64_t(g.x) + origin.x()), ClampCoord(int64_t(g.y) + origin.y()),
                std::clamp(g.width, 1, 32767), std::clamp(g.height, 1, 32767));
  if (r == geometry_) {
    ApplyShown();
    return;
  }
  const bool moveOnly = r.size() == geometry_.size();
  geometry_ = r;
  WindowWidget& w = *widget_;
  // A sprite the toolkit has shown is moved with one request of our own: the toolkit's
  // move writes size hints and flushes the connection every time.
  if (!(moveOnly && everShown_ && w.IsSprite() && x11::Move(w, r.x(), r.y(), w.Plain()))) {
    if (!w.IsSprite()) w.setFixedSize(r.size());
    w.setGeometry(r);  // the client area; sprites have no frame
  }
  ApplyShown();
}

void QtWindow::SetVisible(bool visible) {
  if (widget_->Design().kind == WindowKind::kHidden) return;
  wantShown_ = visible;
  ApplyShown();
}

// A window without area is not mapped at all: X has no empty windows. Once the toolkit
// has shown a sprite, hiding and showing it are a plain unmap and map: the toolkit keeps
// it as shown and repaints it when it is exposed again.
void QtWindow::ApplyShown() {
  // A window manager keeps the windows it manages partly on the screen: a managed sprite
  // wholly off it, which shows nothing anyway, is withdrawn instead of pushed back in.
  const bool shown = wantShown_ && hasArea_ &&
                     (!widget_->Managed() || OnScreen(geometry_));
  if (shown == mapped_) return;
  mapped_ = shown;
  WindowWidget& w = *widget_;
  // A managed sprite is withdrawn and mapped again the toolkit's way, which tells the
  // window manager.
  if (w.IsSprite() && !w.Managed() && everShown_ && (shown ? x11::Map(w) : x11::Unmap(w))) {
    if (!shown) w.LosePress();  // the toolkit still sees it shown; the grab is gone all the same
    return;
  }
  if (shown) {
    // Not before the window manager has withdrawn it: it would drop the state set below.
    if (w.Managed() && x11::MapWhenWithdrawn(w, [this] { ShowNow(); })) return;
    ShowNow();
  } else {
    if (w.Managed()) x11::Withdrawing(w);  // before the window manager hears of the unmap
    w.hide();
  }
}

void QtWindow::ShowNow() {
  WindowWidget& w = *widget_;
  if (!mapped_ || w.isVisible()) return;  // hidden again while the map was held back
  x11::SkipTaskbarAndPager(w);
  if (w.Managed()) x11::SkipWhenMapped(w);
  if (w.IsSprite()) x11::NoShadow(w);
  if (w.Plain()) x11::SetBackground(w, w.surface_->backColor);
  w.show();
  // Not for a managed sprite: the window manager would withdraw it and manage it afresh.
  if (w.testAttribute(Qt::WA_TranslucentBackground) && !w.Managed()) x11::ForgetEarlyShadow(w);
  if (w.IsSprite()) {
    StackAsSprite(true);  // the toolkit shows a window on top of all, the taskbar included
    everShown_ = true;
  }
}

void QtWindow::Raise() {
  if (!mapped_) return;
  if (widget_->IsSprite())
    StackAsSprite();
  else
    widget_->raise();
}

// Directly below the lowest window the window manager keeps above the ordinary ones, so
// above every ordinary window and the program's other sprites and under the taskbar; at
// the top when nothing is kept above. Never at the bottom: a window manager may keep a
// full-screen window of its own down there, which would then take every press.
void QtWindow::StackAsSprite(bool justShown) {
  if (widget_->Managed()) {
    x11::RaiseManaged(*widget_, justShown);  // the window manager keeps it under its docks
    return;
  }
  if (!x11::StackBelow(*widget_, x11::LowestKeptAbove())) widget_->raise();
}

// From the stacking order the server has reported: nothing is asked of it.
bool QtWindow::Covered() { return mapped_ && widget_->IsSprite() && x11::Covered(*widget_); }

bool QtWindow::SetOutline(const std::vector<Rect>* outline) {
  if (!outline) {
    widget_->clearMask();
    return true;
  }
  QRegion region;
  for (const Rect& r : *outline) region += ToQRect(r);
  // An empty mask would mean "no mask"; a pixel outside the window shows nothing instead.
  widget_->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
  return true;
}

void QtWindow::Changed(SurfaceChange change, int32_t) {
  WindowWidget& w = *widget_;
  switch (change) {
    case SurfaceChange::kBackColor:
      if (w.Plain() && everShown_) {
        x11::SetBackground(w, w.surface_->backColor);
        return;
      }
      break;
    case SurfaceChange::kPicture:
      if (w.surface_->picture) w.LeavePlain();
      if (w.Plain()) return;
      break;
    case SurfaceChange::kTextAdded:
      w.LeavePlain();
      w.TextShown();
      break;
    case SurfaceChange::kTextsCleared:
      if (!w.TakeTextShown()) return;  // nothing to take away
      break;
    case SurfaceChange::kLine: break;
  }
  w.update();
}

int32_t QtWindow::TextWidth(std::string_view utf8) {
  return widget_->fontMetrics().horizontalAdvance(
      QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

int32_t QtWindow::TextHeight() { return widget_->fontMetrics().height(); }

}  // namespace plat::qt
