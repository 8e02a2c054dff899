#include "icon_files.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace make_icon {
namespace {

using Bytes = std::vector<uint8_t>;

void Be32(Bytes& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}
void Le16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Le32(Bytes& out, uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : data) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// A zlib stream of stored (uncompressed) blocks: an icon is a few kilobytes, so a
// compressor would buy nothing worth its code.
Bytes ZlibStored(const Bytes& data) {
  Bytes out{0x78, 0x01};
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(data.size() - pos, 65535);
    const bool last = pos + n == data.size();
    out.push_back(last ? 1 : 0);
    Le16(out, uint32_t(n));
    Le16(out, uint32_t(~n & 0xFFFF));
    out.insert(out.end(), data.begin() + ptrdiff_t(pos), data.begin() + ptrdiff_t(pos + n));
    pos += n;
  } while (pos < data.size());
  Be32(out, Adler32(data));
  return out;
}

void Chunk(Bytes& png, std::string_view type, const Bytes& body) {
  Be32(png, uint32_t(body.size()));
  const size_t start = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), body.begin(), body.end());
  Be32(png, Crc32(png.data() + start, png.size() - start));
}

}  // namespace

Bytes EncodeRgba(const plat::Picture& picture, plat::Color key) {
  Bytes out;
  out.reserve(size_t(picture.width) * size_t(picture.height) * 4);
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      const plat::Color c = picture.At(x, y);
      out.insert(out.end(), {plat::RedOf(c), plat::GreenOf(c), plat::BlueOf(c),
                             uint8_t(c == key ? 0 : 255)});
    }
  }
  return out;
}

Bytes EncodePng(const plat::Picture& picture, plat::Color key) {
  const Bytes rgba = EncodeRgba(picture, key);
  const size_t stride = size_t(picture.width) * 4;
  Bytes raw;
  for (int32_t y = 0; y < picture.height; ++y) {
    raw.push_back(0);  // no filter
    const auto row = rgba.begin() + ptrdiff_t(size_t(y) * stride);
    raw.insert(raw.end(), row, row + ptrdiff_t(stride));
  }

  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Be32(ihdr, uint32_t(picture.width));
  Be32(ihdr, uint32_t(picture.height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", ZlibStored(raw));
  Chunk(png, "IEND", {});
  return png;
}

Bytes EncodeIco(const plat::Picture& picture, plat::Color key) {
  const uint32_t w = uint32_t(picture.width), h = uint32_t(picture.height);
  const uint32_t maskStride = (w + 31) / 32 * 4;
  const uint32_t imageBytes = 40 + w * h * 4 + maskStride * h;

  Bytes ico;
  Le16(ico, 0);
  Le16(ico, 1);  // an icon
  Le16(ico, 1);  // one image
  ico.push_back(uint8_t(w));
  ico.push_back(uint8_t(h));
  ico.push_back(0);  // no palette
  ico.push_back(0);
  Le16(ico, 1);   // planes
  Le16(ico, 32);  // bits per pixel
  Le32(ico, imageBytes);
  Le32(ico, 6 + 16);

  // The bitmap: twice the height, for the colour rows and the mask rows, bottom row first.
  Le32(ico, 40);
  Le32(ico, w);
  Le32(ico, h * 2);
  Le16(ico, 1);
  Le16(ico, 32);
  for (int i = 0; i < 6; ++i) Le32(ico, 0);
  for (uint32_t row = h; row-- > 0;) {
    for (uint32_t x = 0; x < w; ++x) {
      const plat::Color c = picture.At(int32_t(x), int32_t(row));
      ico.insert(ico.end(), {plat::BlueOf(c), plat::GreenOf(c), plat::RedOf(c),
                             uint8_t(c == key ? 0 : 255)});
    }
  }
  for (uint32_t row = h; row-- > 0;) {
    Bytes bits(maskStride, 0);
    for (uint32_t x = 0; x < w; ++x) {
      if (picture.At(int32_t(x), int32_t(row)) == key) bits[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    ico.insert(ico.end(), bits.begin(), bits.end());
  }
  return ico;
}

}  // namespace make_icon
