// The persistent surface of a window: an off-screen bitmap of the client size that holds
// the background, the picture, the design's images and label texts and whatever was
// printed since the last clear, all drawn from the front end's Surface. Painting copies it
// to the screen and draws the line elements on top.
#include <algorithm>

#include "platform/win32/internal.h"

namespace plat::win32 {
namespace {

void Fill(HDC dc, const RECT& r, COLORREF color) {
  SetDCBrushColor(dc, color);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

RECT AsRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

// At k times its pixel size from (x, y), each pixel a k x k block, cut to `limit` device
// pixels across and down.
void Win32Window::DrawPicture(const Picture& picture, int32_t x, int32_t y, SIZE limit) {
  HBITMAP bmp = backend_.gdi.Bitmap(picture);
  if (!bmp) return;
  const int32_t k = backend_.Scale();
  HDC src = backend_.pictureDc;
  HGDIOBJ old = SelectObject(src, bmp);
  const LONG w = std::min<LONG>(picture.width * k, limit.cx), h = std::min<LONG>(picture.height * k, limit.cy);
  if (k == 1) {
    BitBlt(dc_, x, y, w, h, src, 0, 0, SRCCOPY);
  } else {
    SetStretchBltMode(dc_, COLORONCOLOR);  // nearest neighbour
    StretchBlt(dc_, x, y, w / k * k, h / k * k, src, 0, 0, w / k, h / k, SRCCOPY);
  }
  SelectObject(src, old);
}

void Win32Window::DrawLabels() {
  const auto& labels = design_.labels;
  for (size_t i = 0; i < labels.size() && i < surface_.labels.size(); ++i) {
    const LabelDesign& label = labels[i];
    RECT r = AsRect(surface_.labels[i]);
    if (!label.transparent) Fill(dc_, r, AsColorRef(surface_.backColor));
    if (!label.text || !*label.text) continue;  // a bare zone paints nothing
    const std::wstring text = Widen(label.text);
    const Font* font = label.font ? label.font : design_.font;
    HGDIOBJ oldFont =
        SelectObject(dc_, IsDialog() ? backend_.gdi.UiFontOf(font) : backend_.gdi.FontOf(font));
    SetTextColor(dc_, AsColorRef(label.foreColor));
    DrawTextW(dc_, text.c_str(), int(text.size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc_, oldFont);
  }
}

void Win32Window::ResizeSurface(int32_t width, int32_t height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (dc_ && width == width_ && height == height_) return;
  HDC screen = GetDC(nullptr);
  if (!dc_) {
    dc_ = CreateCompatibleDC(screen);
    SetBkMode(dc_, TRANSPARENT);
    initialFont_ = SelectObject(dc_, font_);
  }
  HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc_, bmp);
  if (bitmap_) {
    DeleteObject(bitmap_);
  } else {
    initialBitmap_ = old;
  }
  bitmap_ = bmp;
  width_ = width;
  height_ = height;
  Compose();
}

void Win32Window::Compose() {
  if (!dc_) return;
  Fill(dc_, RECT{0, 0, width_, height_}, AsColorRef(surface_.backColor));
  if (surface_.picture) DrawPicture(*surface_.picture, 0, 0, SIZE{width_, height_});
  const auto& images = design_.images;
  for (size_t i = 0; i < images.size() && i < surface_.images.size(); ++i) {
    if (!images[i].picture) continue;
    const Rect& r = surface_.images[i];
    DrawPicture(*images[i].picture, r.left, r.top, SIZE{r.right - r.left, r.bottom - r.top});
  }
  DrawLabels();
  for (const TextRun& run : surface_.texts) DrawRun(run);
}

void Win32Window::DrawRun(const TextRun& run) {
  if (!dc_) return;
  const std::wstring text = Widen(run.text);
  SetTextColor(dc_, AsColorRef(run.color));
  TextOutW(dc_, run.x, run.y, text.c_str(), int(text.size()));
}

void Win32Window::Paint(HDC dc) {
  if (dc_) BitBlt(dc, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
  const auto& lines = surface_.lines;
  for (size_t i = 0; i < lines.size() && i < pens_.size(); ++i) {
    HGDIOBJ old = SelectObject(dc, pens_[i]);
    MoveToEx(dc, lines[i].x1, lines[i].y1, nullptr);
    LineTo(dc, lines[i].x2, lines[i].y2);
    SelectObject(dc, old);
  }
}

void Win32Window::FreeSurface() {
  if (!dc_) return;
  SelectObject(dc_, initialBitmap_);
  SelectObject(dc_, initialFont_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
  dc_ = nullptr;
  bitmap_ = nullptr;
}

}  // namespace plat::win32
