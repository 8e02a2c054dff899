// The fonts the designs name: made at their point size, bold where asked, and with a face
// that has every character the game writes in them, also where the named face is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/font_stand_ins.h"
#include "platform/types.h"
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
  cache.SetDpiY(dpiY);
  HDC dc = CreateCompatibleDC(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font ? c.font->face : "default");
    const plat::Font& design = c.font ? *c.font : plat::kDefaultFont;
    HFONT font = cache.FontOf(c.font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.FontOf(c.font), font) << "made once";
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring text = c.text;
    std::wstring glyphs(text.size(), L'\0');
    ASSERT_NE(GetGlyphIndicesW(dc, text.c_str(), int(text.size()),
                               reinterpret_cast<WORD*>(glyphs.data()), GGI_MARK_NONEXISTING_GLYPHS),
              GDI_ERROR);
    EXPECT_EQ(glyphs.find(wchar_t(0xFFFF)), std::wstring::npos) << "a character has no glyph";
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The em height is the point size; faces round their ascent and descent apart.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, design.points * dpiY / 72.0, 1.0);
    EXPECT_EQ(tm.tmWeight >= FW_BOLD, design.bold);
    SelectObject(dc, old);
  }
  DeleteDC(dc);
}

}  // namespace
