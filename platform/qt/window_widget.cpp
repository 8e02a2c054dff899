#include "platform/qt/window_widget.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "platform/qt/handler_scope.h"
#include "platform/qt/label_widget.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/resources.h"
#include "platform/qt/sprite_policy.h"
#include "platform/qt/toolkit_geometry.h"
#include "platform/qt/x11/managed_sprite.h"
#include "platform/qt/x11/shadows.h"
#include "platform/qt/x11/sprite_requests.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/window_manager.h"

namespace plat::qt {
namespace {

const SpritePolicy* PolicyFor(const WindowDesign& design) {
  return design.kind == WindowKind::kDialog ? nullptr : &SpritePolicyOfDesktop();
}

// A dialog is a window of its own, transient for nothing; x11::FixedDialogFrame gives it
// its frame and type.
Qt::WindowFlags FlagsFor(const SpritePolicy* sprite) {
  if (sprite) return sprite->Flags();
  return Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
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

// One of the program's own windows: never taken for a panel of the window manager, nor
// for a window that covers a sprite.
bool IsOurs(unsigned long xWindow) { return QWidget::find(WId(xWindow)) != nullptr; }
bool IsSpriteWindow(unsigned long xWindow) {
  const auto* w = dynamic_cast<const WindowWidget*>(QWidget::find(WId(xWindow)));
  return w && w->Sprite() && !w->Sprite()->Managed();
}

}  // namespace

// ---- The widget: painting and input.

WindowWidget::WindowWidget(const WindowDesign& design, const Surface& surface, InputSink& sink,
                           Resources& resources)
    : QWidget(nullptr, FlagsFor(PolicyFor(design))),
      design_(design),
      sprite_(PolicyFor(design)),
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

bool WindowWidget::Managed() const { return sprite_ && sprite_->Managed(); }

void WindowWidget::CutOff() {
  sink_ = nullptr;
  surface_ = nullptr;
}

void WindowWidget::LeavePlain() {
  if (!plain_) return;
  plain_ = false;
  setAttribute(Qt::WA_PaintOnScreen, false);
  x11::HearOf(X11(), true, true);  // the toolkit needs its window's notices to paint it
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
  if (widget_->IsSprite())
    widget_->X11().disturbed = [this](Disturbance what, int x, int y) { Disturbed(what, {x, y}); };
}

// Our own moves, maps and destroys come back as the same notices: only what we did not
// ask for is told to the front end.
void QtWindow::Disturbed(Disturbance what, QPoint at) {
  if (gone_) return;
  switch (what) {
    case Disturbance::kMoved:
      if (at == geometry_.topLeft() || widget_->X11().sent.Has(at.x(), at.y())) return;
      movedAway_ = true;
      // The toolkit hears nothing of it itself; it paints and maps the pointer by its place.
      if (widget_->X11().structureMuted) {
        const qreal k = widget_->devicePixelRatioF();
        TellToolkitPlace(*widget_, QRect((QPointF(at) / k).toPoint(), geometry_.size()));
      }
      break;
    case Disturbance::kHidden:
      if (!mapped_) return;
      mapped_ = false;
      hiddenAway_ = true;
      break;
    case Disturbance::kCovered:
    case Disturbance::kOutdated: break;
    case Disturbance::kGone:
      gone_ = true;
      widget_->X11().disturbed = nullptr;
      break;
  }
  if (widget_->sink_) widget_->sink_->Disturbed(what);
}

// The widget may be running the handler that destroys this: it is hidden and cut off now,
// and deleted once no handler is on the stack.
QtWindow::~QtWindow() {
  widget_->X11().disturbed = nullptr;  // the widget outlives this
  widget_->CutOff();
  if (modalLoop_) modalLoop_->quit();
  if (const SpritePolicy* sprite = widget_->Sprite()) sprite->BeforeHide(*widget_);  // as when it hides
  widget_->hide();
  backend_.Bury(widget_, widget_->Managed() && everShown_);
}

void QtWindow::SetGeometry(const PixelGeometry& g) {
  hasArea_ = g.width > 0 && g.height > 0;
  const QRect r(ClampCoord(g.x), ClampCoord(g.y),
                std::clamp(g.width, 1, 32767), std::clamp(g.height, 1, 32767));
  if (gone_) return;
  if (r == geometry_ && !movedAway_) {
    ApplyShown();
    return;
  }
  const bool moveOnly = r.size() == geometry_.size();
  movedAway_ = false;
  geometry_ = r;
  widget_->X11().sent.Add(r.x(), r.y());
  WindowWidget& w = *widget_;
  // A sprite the toolkit has shown is moved with one request of our own: the toolkit's
  // move writes size hints and flushes the connection every time.
  // Either way the toolkit is told the place itself: the echo of the move is not for it.
  if (moveOnly && everShown_ && w.IsSprite() && x11::Move(w.X11(), r.x(), r.y())) {
    TellToolkitPlace(w, r);
  } else {
    if (!w.IsSprite()) w.setFixedSize(r.size());
    w.setGeometry(r);  // the client area; sprites have no frame
    if (w.X11().structureMuted) TellToolkitPlace(w, r);
    if (!moveOnly && mapped_ && w.IsSprite()) x11::OutlineAgainAfterResize(w.X11());
  }
  ApplyShown();
}

void QtWindow::SetVisible(bool visible) {
  if (widget_->Design().kind == WindowKind::kHidden) return;
  wantShown_ = visible;
  ApplyShown();
}

// A window without area is not mapped at all: X has no empty windows.
void QtWindow::ApplyShown() {
  WindowWidget& w = *widget_;
  const SpritePolicy* sprite = w.Sprite();
  const bool shown = wantShown_ && hasArea_ && (!sprite || sprite->Maps(geometry_));
  if (gone_ || shown == mapped_) return;
  mapped_ = shown;
  if (shown && std::exchange(hiddenAway_, false)) {
    if (sprite && sprite->Remap(w, true)) return;
    // Minimised or unmapped by another: the toolkit still counts it shown, so it is hidden
    // (withdrawn, for a window manager) and shown afresh.
    if (sprite) sprite->BeforeHide(w);
    w.hide();
    if (sprite && !sprite->MayShowNow(w, [this] { ShowNow(); })) return;
    ShowNow();
    return;
  }
  if (sprite && everShown_ && sprite->Remap(w, shown)) {
    if (!shown) w.LosePress();  // the toolkit still sees it shown; the grab is gone all the same
    return;
  }
  if (shown) {
    if (sprite && !sprite->MayShowNow(w, [this] { ShowNow(); })) return;
    ShowNow();
  } else {
    if (sprite) sprite->BeforeHide(w);  // before the window manager hears of the unmap
    if (w.isVisible()) ++w.X11().unmapsAsked;
    w.hide();
  }
}

void QtWindow::ShowNow() {
  WindowWidget& w = *widget_;
  if (!mapped_ || w.isVisible()) return;  // hidden again while the map was held back
  const SpritePolicy* sprite = w.Sprite();
  x11::SkipTaskbarAndPager(w.X11());
  if (sprite) {
    sprite->BeforeShow(w);
    x11::NoShadow(w.X11());
  }
  if (w.Plain()) x11::SetBackground(w.X11(), w.surface_->backColor);
  w.show();
  if (sprite) {
    sprite->AfterShow(w);
    sprite->Stack(w, true);  // the toolkit shows a window on top of all, the taskbar included
    everShown_ = true;
  }
}

void QtWindow::Raise() {
  if (!mapped_ || gone_) return;
  if (const SpritePolicy* sprite = widget_->Sprite())
    sprite->Stack(*widget_, false);
  else
    widget_->raise();
}

// From the stacking order the server has reported: nothing is asked of it.
bool QtWindow::Covered() { return mapped_ && widget_->IsSprite() && x11::Covered(widget_->X11()); }

bool QtWindow::SetOutline(const std::vector<Rect>* outline) {
  if (gone_) return true;  // made again before it shows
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
        x11::SetBackground(w.X11(), w.surface_->backColor);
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
