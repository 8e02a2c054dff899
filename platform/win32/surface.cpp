// The persistent surface of a window: an off-screen bitmap of the client size that holds
// the background, the picture, the design's images and label texts and whatever was
// printed since the last clear. Painting copies it to the screen and draws the line
// elements on top.
#include <algorithm>

#include "platform/win32/internal.h"

namespace plat::win32 {
namespace {

void Fill(HDC dc, const RECT& r, COLORREF color) {
  SetDCBrushColor(dc, color);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// At its own pixel size from (x, y), cut to `limit` pixels across and down.
void DrawPicture(WindowData& d, const Picture& picture, int32_t x, int32_t y, SIZE limit) {
  HBITMAP bmp = d.backend->gdi.Bitmap(picture);
  if (!bmp) return;
  HDC src = d.backend->pictureDc;
  HGDIOBJ old = SelectObject(src, bmp);
  BitBlt(d.surface, x, y, std::min<LONG>(picture.width, limit.cx),
         std::min<LONG>(picture.height, limit.cy), src, 0, 0, SRCCOPY);
  SelectObject(src, old);
}

void DrawLabels(WindowData& d) {
  const auto& labels = d.design->labels;
  for (size_t i = 0; i < labels.size(); ++i) {
    const LabelDesign& label = labels[i];
    RECT r = d.labels[i];
    if (!label.transparent) Fill(d.surface, r, AsColorRef(d.backColor));
    const std::wstring& text = d.labelTexts[i];
    if (text.empty()) continue;  // a bare zone paints nothing
    HGDIOBJ oldFont =
        SelectObject(d.surface, d.backend->gdi.FontOf(label.font ? label.font : d.design->font));
    SetTextColor(d.surface, AsColorRef(label.foreColor));
    DrawTextW(d.surface, text.c_str(), int(text.size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(d.surface, oldFont);
  }
}

}  // namespace

void ResizeSurface(WindowData& d, int32_t width, int32_t height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (d.surface && width == d.width && height == d.height) return;
  HDC screen = GetDC(nullptr);
  if (!d.surface) {
    d.surface = CreateCompatibleDC(screen);
    SetBkMode(d.surface, TRANSPARENT);
    d.surfaceInitialFont = SelectObject(d.surface, d.font);
  }
  HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(d.surface, bmp);
  if (d.surfaceBitmap) {
    DeleteObject(d.surfaceBitmap);
  } else {
    d.surfaceInitialBitmap = old;
  }
  d.surfaceBitmap = bmp;
  d.width = width;
  d.height = height;
  Compose(d);
}

void Compose(WindowData& d) {
  if (!d.surface) return;
  Fill(d.surface, RECT{0, 0, d.width, d.height}, AsColorRef(d.backColor));
  const SIZE all{d.width, d.height};
  if (d.picture) DrawPicture(d, *d.picture, 0, 0, all);
  for (const ImageDesign& image : d.design->images) {
    if (!image.picture) continue;
    const double tx = 1440.0 / d.backend->dpiX, ty = 1440.0 / d.backend->dpiY;
    DrawPicture(d, *image.picture, ToPixels(image.left, tx), ToPixels(image.top, ty),
                SIZE{ToPixels(image.width, tx), ToPixels(image.height, ty)});
  }
  DrawLabels(d);
  for (const TextRun& run : d.texts) DrawRun(d, run);
}

void DrawRun(WindowData& d, const TextRun& run) {
  SetTextColor(d.surface, run.color);
  TextOutW(d.surface, run.x, run.y, run.text.c_str(), int(run.text.size()));
}

void Paint(WindowData& d, HDC dc) {
  if (d.surface) BitBlt(dc, 0, 0, d.width, d.height, d.surface, 0, 0, SRCCOPY);
  for (const LineState& line : d.lines) {
    HGDIOBJ old = SelectObject(dc, line.pen);
    MoveToEx(dc, line.from.x, line.from.y, nullptr);
    LineTo(dc, line.to.x, line.to.y);
    SelectObject(dc, old);
  }
}

void FreeSurface(WindowData& d) {
  if (!d.surface) return;
  SelectObject(d.surface, d.surfaceInitialBitmap);
  SelectObject(d.surface, d.surfaceInitialFont);
  DeleteObject(d.surfaceBitmap);
  DeleteDC(d.surface);
  d.surface = nullptr;
  d.surfaceBitmap = nullptr;
}

}  // namespace plat::win32
