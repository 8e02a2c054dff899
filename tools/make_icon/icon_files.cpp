/*
 * Turns a picture into PNG, ICO or raw RGBA bytes held in memory, with pixels of the key colour
 * given alpha 0 and the rest 255. EncodeRgba supplies the rows that EncodePng deflates and wraps
 * in checksummed chunks. EncodeIco scales the picture once for each size, encodes each image as
 * PNG or bitmap, and only then writes the directory, because its entries need the finished
 * lengths. PNG numbers go out high byte first, ICO numbers low byte first.
 */
#include "icon_files.h"

#include <zlib.h>

#include <iterator>

#include "platform/picture_scale.h"

namespace make_icon {
namespace {

using Bytes = std::vector<uint8_t>;

void Le16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Le32(Bytes& out, uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}
void Be32(Bytes& out, uint32_t v) {
  out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// The length counts the data alone, while the checksum covers type and data; hence start is taken
// after the length is written.
void Chunk(Bytes& png, const char* type, const Bytes& data) {
  Be32(png, uint32_t(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Be32(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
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

// Compressed, unlike the renders' PNGs (platform/png.h): the icon files ship, and an
// uncompressed 256 px image alone would double the .exe.
Bytes EncodePng(const plat::Picture& picture, plat::Color key) {
  const Bytes rgba = EncodeRgba(picture, key);
  const size_t stride = size_t(picture.width) * 4;
  Bytes raw;
  for (int32_t y = 0; y < picture.height; ++y) {
    raw.push_back(0);  // no filter: the rows of scaled pixel art repeat whole, which deflate finds
    raw.insert(raw.end(), rgba.begin() + long(size_t(y) * stride), rgba.begin() + long(size_t(y + 1) * stride));
  }
  // Goes in as the room available and comes back from compress2 as the bytes used, so packed is
  // trimmed afterwards.
  uLongf packedSize = compressBound(uLong(raw.size()));
  Bytes packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  packed.resize(packedSize);
  Bytes header;
  Be32(header, uint32_t(picture.width));
  Be32(header, uint32_t(picture.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, no interlace
  static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes png(std::begin(kSignature), std::end(kSignature));
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return png;
}

namespace {

// An image's bitmap as an icon resource holds it: twice the height, for the colour rows
// and the mask rows, bottom row first.
Bytes IcoBitmap(const plat::Picture& picture, plat::Color key) {
  const uint32_t w = uint32_t(picture.width), h = uint32_t(picture.height);
  // Mask rows hold one bit a pixel, padded to whole 32-bit words: width 20 gives 4 bytes, width 48
  // gives 8.
  const uint32_t maskStride = (w + 31) / 32 * 4;
  Bytes out;
  Le32(out, 40);
  Le32(out, w);
  Le32(out, h * 2);
  Le16(out, 1);
  Le16(out, 32);
  for (int i = 0; i < 6; ++i) Le32(out, 0);
  // Testing before the decrement lets the unsigned row reach 0 and stop there without wrapping.
  for (uint32_t row = h; row-- > 0;) {
    for (uint32_t x = 0; x < w; ++x) {
      const plat::Color c = picture.At(int32_t(x), int32_t(row));
      out.insert(out.end(), {plat::BlueOf(c), plat::GreenOf(c), plat::RedOf(c),
                             uint8_t(c == key ? 0 : 255)});
    }
  }
  for (uint32_t row = h; row-- > 0;) {
    Bytes bits(maskStride, 0);
    for (uint32_t x = 0; x < w; ++x) {
      // The leftmost pixel is the highest bit, and a set bit means transparent: x = 10 sets 0x20
      // in byte 1.
      if (picture.At(int32_t(x), int32_t(row)) == key) bits[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}

}  // namespace

Bytes EncodeIco(const plat::Picture& picture, plat::Color key, std::span<const int32_t> sizes) {
  std::vector<Bytes> images;
  for (const int32_t size : sizes) {
    const std::vector<plat::Color> pixels = plat::ScaleNearest(picture, size, size);
    // Built on the pointer to pixels, which must therefore live until the encoding below is done.
    const plat::Picture scaled{size, size, pixels.data()};
    images.push_back(size >= 256 ? EncodePng(scaled, key) : IcoBitmap(scaled, key));
  }
  Bytes ico;
  Le16(ico, 0);
  Le16(ico, 1);  // an icon
  Le16(ico, uint32_t(sizes.size()));
  // Image data starts after the 6-byte header and one 16-byte entry a size: eight sizes put the
  // first image at 134.
  uint32_t offset = 6 + 16 * uint32_t(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    ico.push_back(uint8_t(sizes[i] >= 256 ? 0 : sizes[i]));  // 0 stands for 256
    ico.push_back(uint8_t(sizes[i] >= 256 ? 0 : sizes[i]));
    ico.push_back(0);  // no palette
    ico.push_back(0);
    Le16(ico, 1);   // planes
    Le16(ico, 32);  // bits per pixel
    Le32(ico, uint32_t(images[i].size()));
    Le32(ico, offset);
    offset += uint32_t(images[i].size());
  }
  // Must keep the order of the entries, since their offsets were summed in it.
  for (const Bytes& image : images) ico.insert(ico.end(), image.begin(), image.end());
  return ico;
}

}  // namespace make_icon
