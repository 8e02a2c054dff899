// The pop-up menu's owner-drawn items: made in a face that has every character of their
// texts, at the system menu font's size, measured to hold their text and drawn in the
// system's menu colours.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/types.h"
#include "tests/win32/glyphs.h"
#include "platform/win32/popup_menu.h"

namespace {

using plat::win32::PopupMenu;

const std::array<plat::MenuItem, 3> kItems{{{"バージョン情報", nullptr}, {"-", nullptr}, {"終了", nullptr}}};
const plat::Menu kMenu{"mpop", kItems};

LOGFONTW SystemMenuFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics.lfMenuFont;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The test prefix has no Japanese face linked to the menu font, as a Windows not set up
// for Japanese: a menu the system drew would show boxes.
TEST(PopupMenuTest, ItemsAreOwnerDrawnInAFaceWithEveryGlyphAtTheMenuFontsSize) {
  PopupMenu popup(kMenu, ScreenDpi());
  ASSERT_NE(popup.Handle(), nullptr);
  ASSERT_EQ(GetMenuItemCount(popup.Handle()), 3);
  const struct {
    UINT position;
    const wchar_t* text;  // null: the separator, which the system draws
  } cases[] = {{0, L"バージョン情報"}, {1, nullptr}, {2, L"終了"}};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, popup.ItemFont());
  for (const auto& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.position));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(popup.Handle(), c.position, TRUE, &info));
    if (!c.text) {
      EXPECT_TRUE(info.fType & MFT_SEPARATOR);
      continue;
    }
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_EQ(info.wID, c.position + 1);  // the chosen item's index plus one
    const auto* item = reinterpret_cast<const PopupMenu::Item*>(info.dwItemData);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, c.text);
    win32test::ExpectEveryGlyph(dc, c.text);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  LOGFONTW got{};
  GetObjectW(popup.ItemFont(), sizeof got, &got);
  EXPECT_EQ(got.lfHeight, SystemMenuFont().lfHeight) << "the user's menu font size";
}

// Measured to hold the text beside the check-mark column, at least a system item's height;
// drawn on the menu's colours, the selected item on the highlight, its text inked only
// right of that column.
TEST(PopupMenuTest, ItemsAreMeasuredToHoldTheirTextAndDrawnInTheMenusColours) {
  PopupMenu popup(kMenu, ScreenDpi());
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  ASSERT_TRUE(GetMenuItemInfoW(popup.Handle(), 0, TRUE, &info));

  MEASUREITEMSTRUCT m{};
  m.CtlType = ODT_MENU;
  m.itemID = 1;
  m.itemData = info.dwItemData;
  ASSERT_TRUE(plat::win32::MeasureMenuItem(m));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, popup.ItemFont());
  SIZE extent{};
  const std::wstring text = L"バージョン情報";
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
  SelectObject(dc, oldFont);
  EXPECT_GE(LONG(m.itemWidth), extent.cx);
  EXPECT_GE(LONG(m.itemHeight), extent.cy);
  EXPECT_GE(int(m.itemHeight), GetSystemMetrics(SM_CYMENU));

  // As the system lays the item out: its width plus the check-mark column.
  const int width = int(m.itemWidth) + GetSystemMetrics(SM_CXMENUCHECK), height = int(m.itemHeight);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  BOOL flat = FALSE;
  SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0);
  const struct {
    const char* name;
    UINT state;
    int background, ink;
  } cases[] = {
      {"normal", 0, COLOR_MENU, COLOR_MENUTEXT},
      {"selected", ODS_SELECTED, flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
  };
  auto rgb = [](COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_MENU;
    d.itemID = 1;
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = c.state;
    d.hDC = dc;
    d.rcItem = all;
    d.itemData = info.dwItemData;
    ASSERT_TRUE(plat::win32::DrawMenuItem(d));
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    const uint32_t background = rgb(GetSysColor(c.background)), ink = rgb(GetSysColor(c.ink));
    // Smoothed text may blend its edges; the full ink is in the glyphs' stems.
    int inked = 0, strayLeft = 0, unpainted = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t p = px[y * width + x] & 0xFFFFFF;
        if (p == ink) ++inked, strayLeft += x < GetSystemMetrics(SM_CXMENUCHECK);
        unpainted += p == 0 && background != 0 && ink != 0;
      }
    EXPECT_EQ(px[0] & 0xFFFFFF, background) << "the item's corner";
    EXPECT_GT(inked, 20) << "the text's ink";
    EXPECT_EQ(strayLeft, 0) << "ink in the check-mark column";
    EXPECT_EQ(unpainted, 0) << "a part of the item left unpainted";
  }
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
