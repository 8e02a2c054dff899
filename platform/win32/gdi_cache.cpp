#include <cmath>
#include <cstring>

#include "platform/font_stand_ins.h"
#include "platform/win32/internal.h"

namespace plat::win32 {
namespace {

// 0x00BBGGRR to a DIB's 0x00RRGGBB.
uint32_t DibPixel(Color c) { return (c & 0x0000FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu); }

// A top-down 32-bit DIB section of the given size; `bits` receives its pixels.
HBITMAP MakeDib(int32_t width, int32_t height, uint32_t** bits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* p = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
  *bits = static_cast<uint32_t*>(p);
  return bmp;
}

// Colour bitmap plus AND mask (set bits let the screen through) made into an icon or cursor.
HICON MakeIcon(bool isIcon, int32_t width, int32_t height, const Color* pixels,
               const uint8_t* transparent, int32_t hotX, int32_t hotY) {
  uint32_t* bits = nullptr;
  HBITMAP color = MakeDib(width, height, &bits);
  if (!color) return nullptr;
  const int32_t stride = (width + 15) / 16 * 2;  // mask rows are WORD-aligned
  std::vector<uint8_t> mask(size_t(stride) * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      const bool clear = transparent && transparent[i] != 0;
      bits[i] = clear ? 0 : DibPixel(pixels[i]);
      if (clear) mask[size_t(y) * size_t(stride) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
  }
  HBITMAP andMask = CreateBitmap(width, height, 1, 1, mask.data());
  ICONINFO info{};
  info.fIcon = isIcon ? TRUE : FALSE;
  info.xHotspot = DWORD(hotX);
  info.yHotspot = DWORD(hotY);
  info.hbmMask = andMask;
  info.hbmColor = color;
  HICON icon = andMask ? CreateIconIndirect(&info) : nullptr;  // copies both bitmaps
  if (andMask) DeleteObject(andMask);
  DeleteObject(color);
  return icon;
}

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const wchar_t* face) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

std::wstring InstalledFace(std::string_view utf8) {
  std::wstring face = Widen(utf8);
  if (FaceInstalled(face.c_str())) return face;
  for (const char* standIn : FontStandIns(utf8))
    if (const std::wstring other = Widen(standIn); FaceInstalled(other.c_str())) return other;
  return face;  // left to the font mapper
}

}  // namespace

GdiCache::~GdiCache() {
  for (auto& [p, bmp] : bitmaps_) DeleteObject(bmp);
  for (auto& [c, cur] : cursors_) DestroyCursor(cur);
  for (auto& [p, icon] : icons_) DestroyIcon(icon);
  for (auto& [f, font] : fonts_) DeleteObject(font);
  if (defaultFont_) DeleteObject(defaultFont_);
}

HBITMAP GdiCache::Bitmap(const Picture& picture) {
  if (auto it = bitmaps_.find(&picture); it != bitmaps_.end()) return it->second;
  HBITMAP bmp = nullptr;
  if (picture.width > 0 && picture.height > 0 && picture.pixels) {
    uint32_t* bits = nullptr;
    bmp = MakeDib(picture.width, picture.height, &bits);
    if (bmp) {
      const size_t n = size_t(picture.width) * size_t(picture.height);
      for (size_t i = 0; i < n; ++i) bits[i] = DibPixel(picture.pixels[i]);
      GdiFlush();
    }
  }
  bitmaps_.emplace(&picture, bmp);
  return bmp;
}

HCURSOR GdiCache::CursorOf(const Cursor& cursor) {
  if (auto it = cursors_.find(&cursor); it != cursors_.end()) return it->second;
  HCURSOR cur = nullptr;
  if (cursor.width > 0 && cursor.height > 0 && cursor.pixels)
    cur = MakeIcon(false, cursor.width, cursor.height, cursor.pixels, cursor.transparent,
                   cursor.hotX, cursor.hotY);
  cursors_.emplace(&cursor, cur);
  return cur;
}

HICON GdiCache::IconOf(const Picture& picture) {
  if (auto it = icons_.find(&picture); it != icons_.end()) return it->second;
  HICON icon = nullptr;
  if (picture.width > 0 && picture.height > 0 && picture.pixels)
    icon = MakeIcon(true, picture.width, picture.height, picture.pixels, nullptr, 0, 0);
  icons_.emplace(&picture, icon);
  return icon;
}

HFONT GdiCache::FontOf(const Font* font) {
  if (!font) font = &kDefaultFont;
  if (auto it = fonts_.find(font); it != fonts_.end()) return it->second;
  // The point size at the screen's logical resolution; negative asks for the character
  // height rather than the cell height, as point sizes mean. Sharp, not smoothed: the
  // text sits on tiny sprites in one pure colour.
  const int32_t height = -int32_t(std::lround(double(font->points) * dpiY_ / 72.0));
  const std::wstring face = InstalledFace(font->face ? font->face : "");
  HFONT f = CreateFontW(height, 0, 0, 0, font->bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                        DWORD(font->charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  if (!f && font != &kDefaultFont) return FontOf(nullptr);
  if (!f) {  // the stock font as the last resort
    if (!defaultFont_) defaultFont_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return defaultFont_;
  }
  fonts_.emplace(font, f);
  return f;
}

}  // namespace plat::win32
