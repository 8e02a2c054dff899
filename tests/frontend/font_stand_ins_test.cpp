// The stand-ins for faces that are missing: both desktop backends try the same list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_stand_ins.h"

namespace {

// The first stand-in of `face` among `installed`, as a backend's query would pick it.
std::string Picked(std::string_view face, const std::vector<std::string_view>& installed) {
  for (const char* standIn : plat::FontStandIns(face))
    if (std::find(installed.begin(), installed.end(), standIn) != installed.end()) return standIn;
  return "";
}

// What the game's setup installs on Debian (IPA and Liberation), plus a face with no Latin
// letters that a stand-in list must never reach for.
const std::vector<std::string_view> kDebian = {
    "IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho", "Liberation Serif",
    "Liberation Sans", "Liberation Mono", "Noto Sans CJK JP", "Droid Sans Fallback"};

TEST(FontStandIns, EachFaceGetsAnInstalledOneOfItsKind) {
  const struct {
    std::string_view face;
    std::string_view onDebian;
    std::vector<std::string_view> alsoInstalled;
    std::string_view picked;
  } cases[] = {
      // The faces the designs name: the balloon and the dialog, its title and version.
      {"ＭＳ Ｐゴシック", "IPAPGothic", {}, ""},
      {"ＭＳ Ｐ明朝", "IPAPMincho", {}, ""},
      {"Times New Roman", "Liberation Serif", {}, ""},
      // The real face first where a system has it under its Latin name.
      {"ＭＳ Ｐゴシック", "", {"MS PGothic", "IPAPGothic"}, "MS PGothic"},
      {"ＭＳ Ｐ明朝", "", {"IPAMincho", "MS PMincho"}, "MS PMincho"},
      // The proportional IPA face before the fixed-pitch one, and the fixed one without it.
      {"ＭＳ ゴシック", "", {"IPAGothic"}, "IPAGothic"},
      // By words of the name, ASCII case aside.
      {"MS UI Gothic", "IPAPGothic", {}, ""},
      {"メイリオ", "IPAPGothic", {}, ""},
      {"Yu Mincho", "IPAPMincho", {}, ""},
      {"times", "Liberation Serif", {}, ""},
      {"COURIER NEW", "Liberation Mono", {}, ""},
      {"Arial", "Liberation Sans", {}, ""},
      {"Microsoft Sans Serif", "Liberation Sans", {}, ""},
      // No known kind: a Japanese gothic, which has the Latin letters too.
      {"Comic Sans MS", "IPAPGothic", {}, ""},
      {"", "IPAPGothic", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.face));
    if (!c.onDebian.empty()) {
      EXPECT_EQ(Picked(c.face, kDebian), c.onDebian);
    }
    if (!c.picked.empty()) {
      EXPECT_EQ(Picked(c.face, c.alsoInstalled), c.picked);
    }
  }
}

// The windows' default is a Japanese face in the Japanese charset, so that a font mapper
// matching by charset keeps to Japanese faces.
TEST(FontStandIns, DefaultFontIsAJapaneseGothic) {
  EXPECT_EQ(plat::kDefaultFont.charset, 128);
  EXPECT_EQ(Picked(plat::kDefaultFont.face, kDebian), "IPAPGothic");
}

}  // namespace
