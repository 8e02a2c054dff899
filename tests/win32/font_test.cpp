// The fonts the designs name: made at their point size, bold where asked, and with a face
// that has every character the game writes in them, also where the named face is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/font_stand_ins.h"
#include "platform/types.h"
#include "tests/win32/glyphs.h"
#include "platform/win32/internal.h"

namespace {

TEST(FontTest, DesignFontsHaveTheirSizeWeightAndEveryGlyph) {
  static const plat::Font balloon{"ＭＳ Ｐゴシック", 8.25f, false, 128};
  static const plat::Font title{"ＭＳ Ｐ明朝", 11.25f, true, 128};
  static const plat::Font version{"Times New Roman", 9.75f, true, 0};
  const struct {
    const plat::Font* font;
    const wchar_t* text;
  } cases[] = {
      {&balloon, L"Good luck to examination... Ready... GO! Congratulations!"},
      {&title, L"よけよけタロウ"},
      {&version, L"Version 1.0.0"},
      {nullptr, L"OK"},  // the windows' default font
  };
  HDC screen = GetDC(nullptr);
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  plat::win32::GdiCache cache;
  cache.SetScale(1, dpiY);
  // The game's text is at 96 dpi at k = 1 (dpiY is the screen's, 96 on the test desktop).
  HDC dc = CreateCompatibleDC(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font ? c.font->face : "default");
    const plat::Font& design = c.font ? *c.font : plat::kDefaultFont;
    HFONT font = cache.FontOf(c.font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.FontOf(c.font), font) << "made once";
    HGDIOBJ old = SelectObject(dc, font);
    win32test::ExpectEveryGlyph(dc, c.text);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The em height is the point size; faces round their ascent and descent apart.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, design.points * dpiY / 72.0, 1.0);
    EXPECT_EQ(tm.tmWeight >= FW_BOLD, design.bold);
    SelectObject(dc, old);
  }
  DeleteDC(dc);
}

// At scale k the game's fonts are made at 96 k dpi and a dialog's at the monitor's own DPI;
// a change of scale makes them afresh and leaves the ones made before usable, since a
// window may still hold one. The cursor is k times its size, its hot spot with it.
TEST(FontTest, FontsAndCursorFollowTheScale) {
  static const plat::Font version{"Times New Roman", 9.75f, true, 0};
  static const plat::Color pixels[6] = {};
  static const uint8_t clear[6] = {1, 0, 0, 0, 0, 1};
  static const plat::Cursor cursor{.width = 3, .height = 2, .pixels = pixels,
                                   .transparent = clear, .hotX = 2, .hotY = 1};
  auto asked = [](HFONT font) {  // the character height asked for, in pixels
    LOGFONTW lf{};
    GetObjectW(font, sizeof lf, &lf);
    return -lf.lfHeight;
  };
  plat::win32::GdiCache cache;
  HFONT before = nullptr;
  const struct { int32_t k, dpi; } scales[] = {{1, 96}, {1, 120}, {2, 144}, {2, 192}, {3, 288}};
  for (const auto& s : scales) {
    SCOPED_TRACE("k = " + std::to_string(s.k) + ", " + std::to_string(s.dpi) + " dpi");
    cache.SetScale(s.k, s.dpi);
    HFONT game = cache.FontOf(&version);
    EXPECT_EQ(asked(game), std::lround(version.points * 96 * s.k / 72.0));
    EXPECT_EQ(asked(cache.UiFontOf(&version)), std::lround(version.points * s.dpi / 72.0));
    if (before) {
      LOGFONTW lf{};
      EXPECT_NE(GetObjectW(before, sizeof lf, &lf), 0) << "a font made before is gone";
    }
    before = game;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cache.CursorOf(cursor), &info));
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 3 * s.k);
    EXPECT_EQ(info.xHotspot, DWORD(2 * s.k));
    EXPECT_EQ(info.yHotspot, DWORD(s.k));
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
}

}  // namespace
