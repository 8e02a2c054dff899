#include "platform/qt/window_widget.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "platform/qt/handler_scope.h"
#include "platform/qt/label_widget.h"
#include "platform/qt/resources.h"
#include "platform/qt/x11.h"

namespace plat::qt {
namespace {

Qt::WindowFlags FlagsFor(WindowKind kind) {
  if (kind == WindowKind::kDialog)
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // Past the window manager, which keeps the windows it manages inside the work area, a
  // sprite stands exactly where it is put, also below the floor line and off the screen,
  // with no frame and no taskbar entry. StackAsSprite keeps it under the taskbar.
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

// X11 coordinates are 16-bit.
int ClampCoord(int64_t v) { return int(std::clamp<int64_t>(v, -32768, 32767)); }

}  // namespace

int Scale::X(Twips v) const { return int(std::lrint(double(v) / double(tppX))); }
int Scale::Y(Twips v) const { return int(std::lrint(double(v) / double(tppY))); }
QRect Scale::Rect(Twips left, Twips top, Twips width, Twips height) const {
  return QRect(X(left), Y(top), X(width), Y(height));
}

WindowWidget::WindowWidget(Window& owner, const WindowDesign& design,
                           const PixelGeometry& geometry, Resources& resources,
                           const Scale& scale, QPoint screenOrigin)
    : QWidget(nullptr, FlagsFor(design.kind)),
      owner_(&owner),
      design_(design),
      resources_(resources),
      backColor_(design.backColor),
      back_(ToQColor(design.backColor)),
      picture_(design.picture),
      font_(resources.FontOf(design.font)) {
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent fills every pixel
  setAttribute(Qt::WA_NoSystemBackground);
  setFont(font_);
  if (design.kind != WindowKind::kDialog) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
  }
  if (design.cursor) setCursor(resources.CursorOf(*design.cursor));
  setEnabled(design.enabled);
  texts_.reserve(4);
  BuildElements(scale);
  plain_ = IsSprite() && !picture_ && design.labels.empty() && design.images.empty() &&
           design.lines.empty() && design.buttons.empty() && x11::CanSetBackground();
  if (plain_) setAttribute(Qt::WA_PaintOnScreen);
  if (design.kind == WindowKind::kDialog) SetUpDialog();
  SetPixelGeometry(geometry, screenOrigin);
}

WindowWidget::~WindowWidget() {
  x11::Forget(*this);
  if (topSprite_ == this) topSprite_ = nullptr;
}

void WindowWidget::BuildElements(const Scale& scale) {
  for (const ImageDesign& d : design_.images)
    if (d.picture) images_.push_back({scale.Rect(d.left, d.top, d.width, d.height), d.picture});
  for (const LineDesign& d : design_.lines)
    lines_.push_back({QLine(scale.X(d.x1), scale.Y(d.y1), scale.X(d.x2), scale.Y(d.y2)),
                      ToQColor(d.color), std::max(1, int(d.widthPx)), d.systemTextColor});
  // Later labels lie above earlier ones, as later children do.
  for (size_t i = 0; i < design_.labels.size(); ++i) {
    const LabelDesign& d = design_.labels[i];
    new LabelWidget(*this, int32_t(i), d, scale.Rect(d.left, d.top, d.width, d.height), back_,
                    resources_);
  }
  for (size_t i = 0; i < design_.buttons.size(); ++i) {
    const ButtonDesign& d = design_.buttons[i];
    auto* button = new QPushButton(QString::fromUtf8(d.text ? d.text : ""), this);
    button->setGeometry(scale.Rect(d.left, d.top, d.width, d.height));
    button->setAutoDefault(false);
    if (d.isDefault) {
      button->setDefault(true);
      defaultButton_ = button;
    }
    const auto index = int32_t(i);
    connect(button, &QPushButton::clicked, this, [this, index] { ButtonClicked(index); });
  }
}

void WindowWidget::Detach() {
  owner_ = nullptr;
  if (modalLoop_) modalLoop_->quit();
  modalLoop_ = nullptr;
  hide();
  mapped_ = false;
  if (topSprite_ == this) topSprite_ = nullptr;
}

void WindowWidget::SetPixelGeometry(const PixelGeometry& g, QPoint origin) {
  hasArea_ = g.width > 0 && g.height > 0;
  const QRect r(ClampCoord(int64_t(g.x) + origin.x()), ClampCoord(int64_t(g.y) + origin.y()),
                std::clamp(g.width, 1, 32767), std::clamp(g.height, 1, 32767));
  if (r == geometry_) {
    ApplyShown();
    return;
  }
  const bool moveOnly = r.size() == geometry_.size();
  geometry_ = r;
  // A sprite the toolkit has shown is moved with one request of our own: the toolkit's
  // move writes size hints and flushes the connection every time.
  if (!(moveOnly && everShown_ && IsSprite() && x11::Move(*this, r.x(), r.y(), plain_))) {
    if (design_.kind == WindowKind::kDialog) setFixedSize(r.size());
    setGeometry(r);  // the client area; sprites have no frame
  }
  ApplyShown();
}

void WindowWidget::SetShown(bool shown) {
  if (design_.kind == WindowKind::kHidden) return;
  wantShown_ = shown;
  ApplyShown();
}

// A window without area is not mapped at all: X has no empty windows. Once the toolkit
// has shown a sprite, hiding and showing it are a plain unmap and map: the toolkit keeps
// it as shown and repaints it when it is exposed again.
void WindowWidget::ApplyShown() {
  const bool shown = wantShown_ && hasArea_;
  if (shown == mapped_) return;
  mapped_ = shown;
  if (IsSprite() && everShown_ && (shown ? x11::Map(*this) : x11::Unmap(*this))) return;
  if (shown) {
    x11::SkipTaskbarAndPager(*this);
    if (plain_) x11::SetBackground(*this, backColor_);
    show();
    if (IsSprite()) {
      // The toolkit shows a window on top of all, the taskbar included.
      if (topSprite_ == this) topSprite_ = nullptr;
      StackAsSprite();
      everShown_ = true;
    }
  } else {
    hide();
  }
}

void WindowWidget::Raise() {
  if (!mapped_) return;
  if (IsSprite())
    StackAsSprite();
  else
    raise();
}

bool WindowWidget::IsShownSprite(unsigned long xWindow) {
  const auto* w = dynamic_cast<const WindowWidget*>(QWidget::find(WId(xWindow)));
  return w && w->IsSprite() && w->mapped_;
}

// Above the top-most ordinary window and the program's other sprites, so below the
// taskbar and whatever the window manager keeps on top.
void WindowWidget::StackAsSprite() {
  const unsigned long ordinary = x11::OrdinaryTop();
  const unsigned long epoch = x11::RestackEpoch();
  if (topSprite_ == this && topEpoch_ == epoch) return;
  const unsigned long sibling = topSprite_ && topEpoch_ == epoch
                                    ? topSprite_->winId()
                                    : x11::TopMostOf(winId(), ordinary, &IsShownSprite);
  if (!x11::StackAbove(*this, sibling)) raise();
  topSprite_ = this;
  topEpoch_ = epoch;
}

void WindowWidget::SetBackColor(Color c) {
  backColor_ = c;
  back_ = ToQColor(c);
  if (plain_ && everShown_) {
    x11::SetBackground(*this, c);
    return;
  }
  update();
}

// From now on the toolkit paints the window.
void WindowWidget::LeavePlain() {
  if (!plain_) return;
  plain_ = false;
  setAttribute(Qt::WA_PaintOnScreen, false);
}

void WindowWidget::SetPicture(const Picture* p) {
  picture_ = p;
  if (p) LeavePlain();
  if (!plain_) update();
}

void WindowWidget::SetOutline(const QRegion& outline) {
  // An empty mask would mean "no mask"; a pixel outside the window shows nothing instead.
  setMask(outline.isEmpty() ? QRegion(-1, -1, 1, 1) : outline);
}

void WindowWidget::ClearSurface() {
  if (texts_.empty()) return;
  texts_.clear();
  update();
}

void WindowWidget::DrawText(int x, int y, QString text, Color color) {
  LeavePlain();
  texts_.push_back({QPoint(x, y), std::move(text), ToQColor(color)});
  update();
}

int WindowWidget::TextWidth(const QString& text) const {
  return fontMetrics().horizontalAdvance(text);
}

int WindowWidget::TextHeight() const { return fontMetrics().height(); }

void WindowWidget::SetLine(int32_t index, QLine line) {
  if (index < 0 || size_t(index) >= lines_.size()) return;
  if (lines_[size_t(index)].line == line) return;
  lines_[size_t(index)].line = line;
  update();
}

QPaintEngine* WindowWidget::paintEngine() const {
  return plain_ ? nullptr : QWidget::paintEngine();
}

void WindowWidget::paintEvent(QPaintEvent*) {
  if (plain_) return;  // the server paints the background
  QPainter p(this);
  p.fillRect(rect(), back_);
  if (picture_) p.drawImage(0, 0, resources_.ImageOf(*picture_));
  if (!texts_.empty()) {
    p.setFont(font_);
    const int ascent = fontMetrics().ascent();
    for (const TextRun& t : texts_) {
      p.setPen(t.color);
      p.drawText(t.pos.x(), t.pos.y() + ascent, t.text);
    }
  }
  for (const ImageState& i : images_) {
    const QImage& image = resources_.ImageOf(*i.picture);
    p.drawImage(i.rect.topLeft(), image,
                QRect(0, 0, std::min(i.rect.width(), image.width()),
                      std::min(i.rect.height(), image.height())));
  }
  for (const LineState& l : lines_) PaintLine(p, l);
}

// Lines end short of their last point; a wide line grows below and to the right of it.
void WindowWidget::PaintLine(QPainter& p, const LineState& l) const {
  const QColor color = l.systemColor ? palette().color(QPalette::WindowText) : l.color;
  const QLine& s = l.line;
  const int lead = (l.width - 1) / 2;
  if (s.dy() == 0) {
    p.fillRect(QRect(std::min(s.x1(), s.x2()), s.y1() - lead, std::abs(s.dx()), l.width), color);
  } else if (s.dx() == 0) {
    p.fillRect(QRect(s.x1() - lead, std::min(s.y1(), s.y2()), l.width, std::abs(s.dy())), color);
  } else {
    p.setPen(QPen(color, l.width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(s);
  }
}

void WindowWidget::ElementPressed(int32_t index, const QMouseEvent& e, QPoint offset) {
  const int16_t button = ButtonCode(e.button());
  if (button == 0) return;
  pressed_ = button == kLeftButton ? index : kNoElement;
  if (!owner_) return;
  const QPoint at = e.position().toPoint() + offset;
  HandlerScope scope;
  owner_->DeliverMouseDown(index, button, ShiftCode(e.modifiers()), at.x(), at.y());
  // The handler may have destroyed the owner; nothing here touches it any more.
}

// A click is a left press and release on the same element.
void WindowWidget::ElementReleased(int32_t index, const QMouseEvent& e, bool inside) {
  if (e.button() != Qt::LeftButton) return;
  const bool click = inside && pressed_ == index;
  pressed_ = kNoElement;
  if (!click || !owner_) return;
  HandlerScope scope;
  owner_->DeliverClick(index);
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
  e->accept();
  ElementPressed(-1, *e, QPoint());
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  const QPoint at = e->position().toPoint();
  ElementReleased(-1, *e, rect().contains(at) && (mask().isEmpty() || mask().contains(at)));
}

}  // namespace plat::qt
