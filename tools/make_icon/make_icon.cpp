// Writes the program icon as files for the desktop:
//   make_icon PNG ICO [RGBA]    the icon as it is, and as an ICO at each size Windows
//                               asks for; the raw RGBA bytes let a test check both
//                               files through an independent decoder
//   make_icon --scaled N PNG    the icon scaled to N x N pixels, nearest neighbour
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "icon_files.h"
#include "panels/panels.h"
#include "platform/picture_scale.h"

namespace {

bool Write(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

int Usage() {
  std::fprintf(stderr, "usage: make_icon ICON.png ICON.ico [ICON.rgba]\n"
                       "       make_icon --scaled SIZE ICON.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const plat::Picture& icon = taro::kProgramIcon;
  const plat::Color key = taro::kProgramIconBackground;
  bool ok;
  if (argc >= 2 && std::string_view(argv[1]) == "--scaled") {
    const int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size < 1 || size > 1024) return Usage();
    const std::vector<plat::Color> pixels = plat::ScaleNearest(icon, size, size);
    ok = Write(argv[3], make_icon::EncodePng(plat::Picture{size, size, pixels.data()}, key));
  } else {
    if (argc < 3 || argc > 4) return Usage();
    ok = Write(argv[1], make_icon::EncodePng(icon, key)) &&
         Write(argv[2], make_icon::EncodeIco(icon, key));
    if (argc == 4) ok = ok && Write(argv[3], make_icon::EncodeRgba(icon, key));
  }
  if (!ok) std::fprintf(stderr, "make_icon: cannot write the icon files\n");
  return ok ? 0 : 1;
}
