#include "platform/win32/popup_menu.h"

#include <algorithm>

#include "platform/font_stand_ins.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {
namespace {

// The system's menu font at `dpi`, as the user set it: the per-DPI call where the system
// has it (Windows 10 1607), else the system DPI's metrics scaled.
LOGFONTW SystemMenuFont(int32_t dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto forDpi = reinterpret_cast<ForDpi>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, UINT(dpi)))
    return metrics.lfMenuFont;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    LOGFONTW fallback{};
    fallback.lfHeight = -MulDiv(9, dpi, 72);
    fallback.lfWeight = FW_NORMAL;
    fallback.lfCharSet = DEFAULT_CHARSET;
    return fallback;
  }
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (systemDpi > 0) metrics.lfMenuFont.lfHeight = MulDiv(metrics.lfMenuFont.lfHeight, dpi, systemDpi);
  return metrics.lfMenuFont;
}

bool HasEveryGlyph(HFONT font, const std::vector<std::wstring>& texts) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  bool all = true;
  for (const std::wstring& text : texts) {
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.c_str(), int(text.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
      all = false;
      break;
    }
    for (WORD g : glyphs) all = all && g != 0xFFFF;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return all;
}

// The menu font, in its own face if that has every character of the items, else in the
// face the program's text takes (the form default's, or its stand-in) at the same size.
// Glyphs a system finds through font linking count as missing here: the program's face
// is then taken, which every Windows with Japanese fonts has in some form.
HFONT MenuFont(int32_t dpi, const std::vector<std::wstring>& texts) {
  LOGFONTW lf = SystemMenuFont(dpi);
  if (HFONT own = CreateFontIndirectW(&lf)) {
    if (HasEveryGlyph(own, texts)) return own;
    DeleteObject(own);
  }
  const std::wstring face = InstalledFace(kDefaultFont.face);
  lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  lf.lfCharSet = BYTE(kDefaultFont.charset);
  return CreateFontIndirectW(&lf);
}

// Space left and right of the text: the width of the check-mark column the system draws
// for its own items, so that the text stands where theirs would.
int32_t Margin() { return GetSystemMetrics(SM_CXMENUCHECK) + 2; }

PopupMenu::Item* ItemOf(ULONG_PTR data, UINT type) {
  return type == ODT_MENU ? reinterpret_cast<PopupMenu::Item*>(data) : nullptr;
}

}  // namespace

PopupMenu::PopupMenu(const Menu& menu, int32_t dpi) {
  std::vector<std::wstring> texts;
  for (const MenuItem& item : menu.items)
    if (item.text && std::string_view(item.text) != "-") texts.push_back(Widen(item.text));
  font_ = MenuFont(dpi, texts);
  menu_ = CreatePopupMenu();
  if (!menu_) return;
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const char* text = menu.items[i].text ? menu.items[i].text : "";
    if (std::string_view(text) == "-") {
      AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    items_.push_back(std::make_unique<Item>(Item{Widen(text), font_}));
    // An owner-drawn item's "text" is its data; the window procedure gets it back.
    AppendMenuW(menu_, MF_OWNERDRAW, UINT_PTR(i + 1), reinterpret_cast<LPCWSTR>(items_.back().get()));
  }
}

PopupMenu::~PopupMenu() {
  if (menu_) DestroyMenu(menu_);
  if (font_) DeleteObject(font_);
}

bool MeasureMenuItem(MEASUREITEMSTRUCT& m) {
  const PopupMenu::Item* item = ItemOf(m.itemData, m.CtlType);
  if (!item) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, item->font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, item->text.c_str(), int(item->text.size()), &extent);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The system adds the check-mark column's width on the left itself.
  m.itemWidth = UINT(extent.cx + Margin());
  m.itemHeight = UINT(std::max<LONG>(tm.tmHeight + tm.tmExternalLeading + 4, GetSystemMetrics(SM_CYMENU)));
  return true;
}

bool DrawMenuItem(const DRAWITEMSTRUCT& d) {
  const PopupMenu::Item* item = ItemOf(d.itemData, d.CtlType);
  if (!item) return false;
  const bool selected = d.itemState & ODS_SELECTED;
  const bool grayed = d.itemState & (ODS_GRAYED | ODS_DISABLED);
  BOOL flat = FALSE;
  SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
  // The colours the system draws its own items in, a flat menu's highlight where it has one.
  const int background = selected ? (flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT) : COLOR_MENU;
  const int foreground = grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  FillRect(d.hDC, &d.rcItem, GetSysColorBrush(background));
  HGDIOBJ old = SelectObject(d.hDC, item->font);
  const int oldMode = SetBkMode(d.hDC, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(d.hDC, GetSysColor(foreground));
  RECT text = d.rcItem;
  text.left += Margin();
  DrawTextW(d.hDC, item->text.c_str(), int(item->text.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  SetTextColor(d.hDC, oldColor);
  SetBkMode(d.hDC, oldMode);
  SelectObject(d.hDC, old);
  return true;
}

int32_t Win32Window::TrackPopupMenu(const Menu& menu) {
  PopupMenu popup(menu, MonitorDpi(hwnd_));
  if (!popup.Handle()) return -1;
  backend_.PaintDirty();  // the windows as they are, under the menu's loop
  POINT p{};
  GetCursorPos(&p);
  // The owner must be in the foreground, or a click elsewhere would not close the menu.
  SetForegroundWindow(hwnd_);
  const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON;
  const BOOL chosen = ::TrackPopupMenu(popup.Handle(), flags, p.x, p.y, 0, hwnd_, nullptr);
  PostMessageW(hwnd_, WM_NULL, 0, 0);
  return chosen > 0 ? int32_t(chosen) - 1 : -1;
}

}  // namespace plat::win32
