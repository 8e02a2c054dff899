#include "platform/font_stand_ins.h"

#include <algorithm>
#include <initializer_list>

namespace plat {

const Font kDefaultFont{"ＭＳ Ｐゴシック", 9.0f, false, 128};

namespace {

// The proportional IPA faces match the proportional Japanese faces, and the Liberation
// faces are metric-compatible with the common Latin ones. Each Japanese list holds only
// faces with Latin letters too: left to itself, a font mapper that matches by charset may
// take a face without them (wine was seen to draw "GO!" as empty boxes that way).
constexpr const char* kMincho[] = {"MS PMincho", "IPAPMincho", "IPAMincho", "Noto Serif CJK JP"};
constexpr const char* kGothic[] = {"MS PGothic", "IPAPGothic", "IPAGothic", "Noto Sans CJK JP"};
constexpr const char* kSerif[] = {"Liberation Serif", "Tinos", "DejaVu Serif"};
constexpr const char* kMono[] = {"Liberation Mono", "Cousine", "DejaVu Sans Mono"};
constexpr const char* kSans[] = {"Liberation Sans", "Arimo", "DejaVu Sans"};

struct Kind {
  std::initializer_list<std::string_view> words;  // any of them in the name, ASCII case aside
  std::span<const char* const> standIns;
};
// In this order: the first kind with a word in the name wins.
const Kind kKinds[] = {
    {{"明朝", "Mincho", "Serif JP"}, kMincho},
    {{"ゴシック", "Gothic", "Meiryo", "メイリオ", "Sans JP"}, kGothic},
    {{"Times"}, kSerif},
    {{"Courier"}, kMono},
    {{"Arial", "Helvetica", "Sans Serif"}, kSans},
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool Contains(std::string_view name, std::string_view word) {
  return std::search(name.begin(), name.end(), word.begin(), word.end(),
                     [](char a, char b) { return Lower(a) == Lower(b); }) != name.end();
}

}  // namespace

std::span<const char* const> FontStandIns(std::string_view face) {
  for (const Kind& kind : kKinds)
    for (std::string_view word : kind.words)
      if (Contains(face, word)) return kind.standIns;
  return kGothic;
}

}  // namespace plat
