// Writes the program icon as files for the desktop: make_icon PNG ICO [RGBA]. The last,
// raw RGBA bytes, lets a test check both files through an independent decoder.
#include <cstdio>
#include <fstream>

#include "icon_files.h"
#include "panels/panels.h"

namespace {

bool Write(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: make_icon ICON.png ICON.ico [ICON.rgba]\n");
    return 2;
  }
  const plat::Picture& icon = taro::kProgramIcon;
  const plat::Color key = taro::kProgramIconBackground;
  bool ok = Write(argv[1], make_icon::EncodePng(icon, key)) &&
            Write(argv[2], make_icon::EncodeIco(icon, key));
  if (argc == 4) ok = ok && Write(argv[3], make_icon::EncodeRgba(icon, key));
  if (!ok) std::fprintf(stderr, "make_icon: cannot write the icon files\n");
  return ok ? 0 : 1;
}
