// Whether the font selected into a device context draws every character of a text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win.h"

namespace win32test {

inline void ExpectEveryGlyph(HDC dc, const std::wstring& text) {
  std::wstring glyphs(text.size(), L'\0');
  ASSERT_NE(GetGlyphIndicesW(dc, text.c_str(), int(text.size()), reinterpret_cast<WORD*>(glyphs.data()),
                             GGI_MARK_NONEXISTING_GLYPHS),
            GDI_ERROR);
  EXPECT_EQ(glyphs.find(wchar_t(0xFFFF)), std::wstring::npos) << "a character has no glyph";
}

}  // namespace win32test
