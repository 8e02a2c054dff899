// Writes a rendered desktop as PPM or PNG. The PNG needs no compression library: its
// image data goes into stored (uncompressed) deflate blocks.
#include <algorithm>
#include <cstdio>

#include "platform/headless/headless.h"

namespace plat::headless {
namespace {

using Bytes = std::vector<uint8_t>;

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

void AppendRgb(Bytes& out, Color c) {
  out.push_back(RedOf(c));
  out.push_back(GreenOf(c));
  out.push_back(BlueOf(c));
}

void AppendBE32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t Adler32(const Bytes& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

void AppendChunk(Bytes& out, const char type[4], const Bytes& data) {
  AppendBE32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  AppendBE32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored deflate blocks.
Bytes StoredZlib(const Bytes& raw) {
  Bytes z{0x78, 0x01};
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(raw.size() - pos, 65535);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(uint8_t(n));
    z.push_back(uint8_t(n >> 8));
    z.push_back(uint8_t(~n));
    z.push_back(uint8_t(~n >> 8));
    z.insert(z.end(), raw.begin() + ptrdiff_t(pos), raw.begin() + ptrdiff_t(pos + n));
    pos += n;
  } while (pos < raw.size());
  AppendBE32(z, Adler32(raw));
  return z;
}

}  // namespace

bool Image::WritePpm(const std::string& path) const {
  const std::string header =
      "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  Bytes out(header.begin(), header.end());
  out.reserve(out.size() + pixels.size() * 3);
  for (Color c : pixels) AppendRgb(out, c);
  return WriteFile(path, out);
}

bool Image::WritePng(const std::string& path) const {
  if (width <= 0 || height <= 0) return false;  // PNG has no empty image
  Bytes raw;
  raw.reserve(size_t(height) * (1 + size_t(width) * 3));
  for (int32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    for (int32_t x = 0; x < width; ++x) AppendRgb(raw, At(x, y));
  }
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  AppendBE32(ihdr, uint32_t(width));
  AppendBE32(ihdr, uint32_t(height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter, no interlace
  AppendChunk(out, "IHDR", ihdr);
  AppendChunk(out, "IDAT", StoredZlib(raw));
  AppendChunk(out, "IEND", {});
  return WriteFile(path, out);
}

}  // namespace plat::headless
