/*
 * Turns the program's pictures, cursors and fonts into GDI handles, each made on first request and
 * then found again by the address of its source, so a source must stay alive and unchanged while
 * the cache is in use. Pictures and icons are built from 32-bit DIB sections and are kept for the
 * life of the cache. Cursors and fonts depend on the scale: a change of scale moves them to
 * retired lists, still valid for whoever holds them, and the next request makes new ones. The file
 * also settles which installed face stands for a requested one and which DPI a monitor has, trying
 * newer system calls before older ones.
 */
#include <cmath>
#include <cstring>

#include "platform/font_stand_ins.h"
#include "platform/picture_scale.h"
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
  // A negative height puts the top row first in memory, so pixel (x, y) is at y * width + x, the
  // same order as Picture.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* p = nullptr;
  // With no file mapping given, the system allocates the pixels and frees them with the bitmap, so
  // the pointer handed out is good only until DeleteObject.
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
  // One bit a pixel, rounded up to 16-bit units: a width of 16 gives 2 bytes a row, a width of 17
  // gives 4.
  const int32_t stride = (width + 15) / 16 * 2;  // mask rows are WORD-aligned
  std::vector<uint8_t> mask(size_t(stride) * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      const bool clear = transparent && transparent[i] != 0;
      // A see-through pixel must be black as well as set in the mask: the colour is XORed onto the
      // screen where the mask keeps it, so another value would tint what shows through.
      bits[i] = clear ? 0 : DibPixel(pixels[i]);
      // The leftmost pixel is the high bit of its byte: x = 10 sets 0x20 in the row's byte 1.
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

// Being called at all is the answer, so the font's details are ignored, and returning 0 ends the
// enumeration at the first match.
int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const wchar_t* face) {
  LOGFONTW query{};
  // DEFAULT_CHARSET matches the face in whatever character set it has; a narrower one could report
  // an installed face as absent.
  query.lfCharSet = DEFAULT_CHARSET;
  // Cuts the name to 31 characters and a terminator, the most a LOGFONTW holds.
  lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

}  // namespace

std::wstring InstalledFace(std::string_view utf8) {
  std::wstring face = Widen(utf8);
  if (FaceInstalled(face.c_str())) return face;
  for (const char* standIn : FontStandIns(utf8))
    if (const std::wstring other = Widen(standIn); FaceInstalled(other.c_str())) return other;
  return face;  // left to the font mapper
}

int32_t MonitorDpi(HWND hwnd) {
  // Windows 10 (1607) and 8.1 have these; older systems and wine may not.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  if (hwnd) {
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
      auto forWindow = reinterpret_cast<DpiForWindow>(
          reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
      // A result of 0 means the window handle was not valid; the search then goes on to the
      // monitor calls below.
      if (forWindow)
        if (const UINT dpi = forWindow(hwnd)) return int32_t(dpi);
    }
  }
  // Loaded on the first call and kept for the process; a failed load is remembered too, and later
  // calls go straight to the screen DC.
  static HMODULE shcore = LoadLibraryW(L"shcore.dll");
  if (shcore) {
    auto forMonitor = reinterpret_cast<DpiForMonitor>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    HMONITOR monitor = hwnd ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY)
                            : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    UINT x = 0, y = 0;
    if (forMonitor && monitor && SUCCEEDED(forMonitor(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) &&
        y > 0)
      return int32_t(y);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

GdiCache::~GdiCache() {
  // Moves the live fonts and cursors to the retired lists first, so the loops below release old
  // and current ones together.
  Retire();
  for (auto& [p, bmp] : bitmaps_) DeleteObject(bmp);
  for (auto& [p, icon] : icons_) DestroyIcon(icon);
  for (HFONT font : retiredFonts_) DeleteObject(font);
  for (HCURSOR cur : retiredCursors_) DestroyCursor(cur);
  if (defaultFont_) DeleteObject(defaultFont_);
}

// Pictures and icons stay where they are: a bitmap is made at its picture's own size, and an
// icon's size is part of its key.
void GdiCache::Retire() {
  for (auto* cache : {&fonts_, &uiFonts_}) {
    for (auto& [f, font] : *cache)
      if (font != defaultFont_) retiredFonts_.push_back(font);
    cache->clear();
  }
  for (auto& [c, cur] : cursors_)
    if (cur) retiredCursors_.push_back(cur);
  cursors_.clear();
}

void GdiCache::SetScale(int32_t k, int32_t monitorDpi) {
  // Without this, a repeated notice of the same DPI would retire every font and cursor and grow
  // the retired lists for nothing.
  if (k == k_ && monitorDpi == uiDpi_) return;
  Retire();
  k_ = k;
  // Game text follows the whole-number scale, dialog text the real DPI: on a 168 dpi monitor k is
  // 2, so the game's fonts are made for 192 dpi and the dialogs' for 168.
  dpiY_ = 96 * k;
  uiDpi_ = monitorDpi;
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
  // A null result is stored as well, so an empty picture or a failed creation is not tried again
  // at each request.
  bitmaps_.emplace(&picture, bmp);
  return bmp;
}

// At k times its size, each pixel a k x k block, as the sprites are drawn.
HCURSOR GdiCache::CursorOf(const Cursor& cursor) {
  if (auto it = cursors_.find(&cursor); it != cursors_.end()) return it->second;
  HCURSOR cur = nullptr;
  if (cursor.width > 0 && cursor.height > 0 && cursor.pixels) {
    const int32_t k = k_, w = cursor.width * k, h = cursor.height * k;
    std::vector<Color> pixels(size_t(w) * size_t(h));
    // Stays empty for a cursor with no mask; MakeIcon is then given null and treats each pixel as
    // opaque.
    std::vector<uint8_t> clear(cursor.transparent ? pixels.size() : 0);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Integer division maps a block back to its source pixel: at k = 2, columns 4 and 5 both
        // read source column 2. The hot spot is multiplied by k below, which puts it at the top
        // left of its block.
        const size_t from = size_t(y / k) * size_t(cursor.width) + size_t(x / k);
        const size_t to = size_t(y) * size_t(w) + size_t(x);
        pixels[to] = cursor.pixels[from];
        if (cursor.transparent) clear[to] = cursor.transparent[from];
      }
    cur = MakeIcon(false, w, h, pixels.data(), cursor.transparent ? clear.data() : nullptr,
                   cursor.hotX * k, cursor.hotY * k);
  }
  cursors_.emplace(&cursor, cur);
  return cur;
}

HICON GdiCache::IconOf(const Picture& picture, int32_t size) {
  // The size belongs to the key because one picture may be wanted as icons of several sizes.
  const auto key = std::pair(&picture, size);
  if (auto it = icons_.find(key); it != icons_.end()) return it->second;
  const std::vector<Color> pixels = ScaleNearest(picture, size, size);
  HICON icon = pixels.empty() || !picture.pixels
                   ? nullptr
                   : MakeIcon(true, size, size, pixels.data(), nullptr, 0, 0);
  icons_.emplace(key, icon);
  return icon;
}

// Two caches, because the key is the font's address alone: one Font used in both the game and a
// dialog needs a handle for each DPI.
HFONT GdiCache::FontOf(const Font* font) { return MakeFont(font, dpiY_, fonts_); }
HFONT GdiCache::UiFontOf(const Font* font) { return MakeFont(font, uiDpi_, uiFonts_); }

HFONT GdiCache::MakeFont(const Font* font, int32_t dpi,
                         std::unordered_map<const Font*, HFONT>& cache) {
  // Null and the default font thus share one entry. For the height below, 8 points at 96 dpi is
  // 10.67, asked for as -11; at 192 dpi it is 21.33, asked for as -21.
  if (!font) font = &kDefaultFont;
  if (auto it = cache.find(font); it != cache.end()) return it->second;
  // The point size at the screen's logical resolution; negative asks for the character
  // height rather than the cell height, as point sizes mean. Sharp, not smoothed: the
  // text sits on tiny sprites in one pure colour.
  const int32_t height = -int32_t(std::lround(double(font->points) * dpi / 72.0));
  const std::wstring face = InstalledFace(font->face ? font->face : "");
  HFONT f = CreateFontW(height, 0, 0, 0, font->bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                        DWORD(font->charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  // Recurses once at most, since the inner call has the default font and cannot pass this test.
  // The substitute is not stored under the font that failed, so that font is tried again at its
  // next request.
  if (!f && font != &kDefaultFont) return MakeFont(nullptr, dpi, cache);
  if (!f) {  // the stock font as the last resort
    // Returned without entering the cache, so Retire never puts this shared handle among the fonts
    // to delete.
    if (!defaultFont_) defaultFont_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return defaultFont_;
  }
  cache.emplace(font, f);
  return f;
}

}  // namespace plat::win32
