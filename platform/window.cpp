#include "platform/window.h"

#include <cmath>

#include "platform/api.h"

namespace plat {
namespace {

// The program's window that was raised last; raising it again changes nothing on screen.
Window* g_topmost = nullptr;

int32_t NearestPixel(double twips, double twipsPerPixel) {
  return int32_t(std::lrint(twips / twipsPerPixel));
}

}  // namespace

Window::Window(const WindowDesign& design)
    : design_(design),
      left_(design.left),
      top_(design.top),
      width_(design.width),
      height_(design.height),
      backColor_(design.backColor),
      picture_(design.picture) {
  if (design.centered) {
    left_ = (Screen.Width() - width_) / 2;
    top_ = (Screen.Height() - height_) / 2;
  }
}

Window::~Window() {
  if (g_topmost == this) g_topmost = nullptr;
  if (native_) backend().DestroyWindow(native_);
}

void Window::CreateNative() {
  pixels_ = ComputePixels();
  native_ = backend().CreateWindow(*this, design_, pixels_);
  g_topmost = nullptr;  // a new window is made above the others
}

PixelGeometry Window::ComputePixels() const {
  Backend& b = backend();
  const double tx = b.TwipsPerPixelX(), ty = b.TwipsPerPixelY();
  return {NearestPixel(left_, tx), NearestPixel(top_, ty), NearestPixel(width_, tx),
          NearestPixel(height_, ty)};
}

void Window::SyncGeometry() {
  const PixelGeometry next = ComputePixels();
  if (next == pixels_) return;
  pixels_ = next;
  backend().SetGeometry(native_, pixels_);
}

void Window::SetLeft(Twips v) { left_ = v; SyncGeometry(); }
void Window::SetTop(Twips v) { top_ = v; SyncGeometry(); }
void Window::SetWidth(Twips v) { width_ = v; SyncGeometry(); }
void Window::SetHeight(Twips v) { height_ = v; SyncGeometry(); }

void Window::Move(Twips left, Twips top) {
  left_ = left;
  top_ = top;
  SyncGeometry();
}

void Window::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  backend().SetVisible(native_, visible);
  if (!visible && g_topmost == this) g_topmost = nullptr;
}

void Window::Show() {
  SetVisible(true);
  if (g_topmost == this) return;
  g_topmost = this;
  backend().Raise(native_);
}

void Window::ShowModal() {
  Show();
  backend().RunModal(native_);  // `this` may be gone when it returns
}

void Window::SetBackColor(Color c) {
  if (c == backColor_) return;
  backColor_ = c;
  backend().SetBackColor(native_, c);
}

void Window::SetPicture(const Picture* picture) {
  if (picture == picture_) return;
  picture_ = picture;
  backend().SetPicture(native_, picture);
}

void Window::Cls() {
  currentX_ = currentY_ = 0;
  backend().ClearSurface(native_);
}

void Window::Print(std::string_view utf8) {
  Backend& b = backend();
  b.DrawText(native_, NearestPixel(currentX_, b.TwipsPerPixelX()),
             NearestPixel(currentY_, b.TwipsPerPixelY()), utf8, foreColor_);
  currentX_ = 0;
  currentY_ += Twips(b.TextHeightPx(native_) * double(b.TwipsPerPixelY()));
}

Twips Window::TextWidth(std::string_view utf8) const {
  Backend& b = backend();
  return Twips(b.TextWidthPx(native_, utf8) * double(b.TwipsPerPixelX()));
}

void Window::SetLine(int32_t index, Twips x1, Twips y1, Twips x2, Twips y2) {
  Backend& b = backend();
  const double tx = b.TwipsPerPixelX(), ty = b.TwipsPerPixelY();
  b.SetLine(native_, index, NearestPixel(x1, tx), NearestPixel(y1, ty), NearestPixel(x2, tx),
            NearestPixel(y2, ty));
}

void Window::PopupMenu(const Menu& menu) {
  const int32_t chosen = backend().TrackPopupMenu(native_, menu);
  if (chosen < 0 || size_t(chosen) >= menu.items.size()) return;
  if (ClickHandler click = menu.items[size_t(chosen)].click) click();
}

void Window::DeliverMouseDown(int32_t label, int16_t button, int16_t shift, int32_t xPx,
                              int32_t yPx) {
  Backend& b = backend();
  const float x = float(xPx * double(b.TwipsPerPixelX()));
  const float y = float(yPx * double(b.TwipsPerPixelY()));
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
  if (design_.closeBox) design_.closeBox();
}

}  // namespace plat
