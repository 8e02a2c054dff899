// Writes the program icon as a 32 x 32, 16-colour .ico file for the Windows resource
// script. The art is the program's icon picture; while that is still empty, a stand-in
// drawn here is written instead.
//
//   make_icon OUT.ico
#include <cstdio>
#include <cstdint>
#include <vector>

#include "panels/panels.h"
#include "platform/types.h"

namespace {

using plat::Color;

// The stand-in: a figure bending back under a flying bomb, on teal.
constexpr const char* kStandIn[32] = {
    "................................", "................................",
    "................................", "......................WW........",
    ".....................WSSW.......", ".....................SSSS.......",
    "......................SS........", "................................",
    "................................", "................................",
    "..........KKK...................", ".........KKKKK..................",
    ".........KKKKK..................", ".........KKKKK..................",
    "..........KKKK..................", "............KK..................",
    ".............KK.................", "..............KK.....KK.........",
    "...............KKKKKKK..........", "...............KKK..............",
    "...............KKK..............", "..............KK.KK.............",
    ".............KK...KK............", "............KK.....KK...........",
    "...........KK.......KK..........", "..........KK.........KK.........",
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR", "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
    "................................", "................................",
    "................................", "................................",
};

Color StandInColor(char c) {
  switch (c) {
    case 'K': return plat::RGB(0, 0, 0);
    case 'W': return plat::RGB(255, 255, 255);
    case 'S': return plat::RGB(192, 192, 192);
    case 'R': return plat::RGB(255, 0, 0);
    default: return plat::RGB(0, 128, 128);
  }
}

// Low byte first, as the ICO format wants: 0x0128 goes out as 28 01. Bits above the sixteenth are
// dropped, which Put32 relies on for neither half.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One 4-bit image with an all-opaque mask; empty when the picture has over 16 colours.
std::vector<uint8_t> EncodeIco(int32_t w, int32_t h, const std::vector<Color>& pixels) {
  // Colours get their index in the order they first appear, found by a linear search that stops at
  // 16 entries at the latest.
  std::vector<Color> palette;
  std::vector<uint8_t> index(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    size_t k = 0;
    while (k < palette.size() && palette[k] != pixels[i]) ++k;
    if (k == palette.size()) {
      // The seventeenth distinct colour gives up. An empty result can only mean this, since a
      // finished file has at least its headers, and main tells failure by it.
      if (palette.size() == 16) return {};
      palette.push_back(pixels[i]);
    }
    index[i] = uint8_t(k);
  }
  // Padded with black to the full 16 entries, because the size below and the header both count 16
  // whatever the picture uses.
  palette.resize(16, 0);
  // Both kinds of row are padded to whole 32-bit words: at width 32 a colour row takes 16 bytes
  // and a mask row 4, so the image below is 40 + 64 + 20 * 32 = 744 bytes.
  const uint32_t xorStride = uint32_t((w * 4 + 31) / 32 * 4), andStride = uint32_t((w + 31) / 32 * 4);
  const uint32_t imageBytes = 40 + 16 * 4 + (xorStride + andStride) * uint32_t(h);

  std::vector<uint8_t> out;
  Put16(out, 0), Put16(out, 1), Put16(out, 1);  // ICONDIR: one icon
  // Width and height have one byte each here; 256 wraps to 0, which the format reads as 256.
  out.push_back(uint8_t(w)), out.push_back(uint8_t(h)), out.push_back(16), out.push_back(0);
  // The image starts at byte 22, right after the 6-byte header and the single 16-byte entry.
  Put16(out, 1), Put16(out, 4), Put32(out, imageBytes), Put32(out, 6 + 16);
  Put32(out, 40), Put32(out, uint32_t(w)), Put32(out, uint32_t(2 * h));  // colour + mask rows
  Put16(out, 1), Put16(out, 4), Put32(out, 0), Put32(out, (xorStride + andStride) * uint32_t(h));
  Put32(out, 0), Put32(out, 0), Put32(out, 16), Put32(out, 0);
  for (Color c : palette) {
    out.push_back(plat::BlueOf(c)), out.push_back(plat::GreenOf(c));
    out.push_back(plat::RedOf(c)), out.push_back(0);
  }
  for (int32_t y = h - 1; y >= 0; --y) {  // bottom row first
    // The row must start zeroed, since the indices are ORed in. The left pixel of a pair takes the
    // high half: indices 3 and 5 make 0x35.
    std::vector<uint8_t> row(xorStride, 0);
    for (int32_t x = 0; x < w; ++x)
      row[size_t(x / 2)] |= uint8_t(index[size_t(y * w + x)] << (x % 2 ? 0 : 4));
    out.insert(out.end(), row.begin(), row.end());
  }
  // A clear mask bit means opaque, so zeros for all rows show every pixel.
  out.insert(out.end(), size_t(andStride) * size_t(h), 0);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.ico\n", argv[0]);
    return 2;
  }
  const plat::Picture& icon = taro::kProgramIcon;
  std::vector<Color> pixels;
  int32_t w = 32, h = 32;
  if (icon.pixels && icon.width > 0 && icon.height > 0) {
    w = icon.width;
    h = icon.height;
    pixels.assign(icon.pixels, icon.pixels + size_t(w) * size_t(h));
  } else {
    for (const char* row : kStandIn)
      for (int32_t x = 0; x < 32; ++x) pixels.push_back(StandInColor(row[x]));
  }
  const std::vector<uint8_t> ico = EncodeIco(w, h, pixels);
  if (ico.empty()) {
    std::fprintf(stderr, "make_icon: the picture has more than 16 colours\n");
    return 1;
  }
  FILE* f = std::fopen(argv[1], "wb");
  // The close is checked too, because buffered bytes may fail to reach the disk only then.
  if (!f || std::fwrite(ico.data(), 1, ico.size(), f) != ico.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
