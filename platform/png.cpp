/*
 * Builds a PNG in memory: EncodePng puts a filter byte before each row, wraps the rows in an
 * uncompressed zlib stream and frames header, data and end as chunks. Each chunk ends in a CRC-32,
 * and the zlib stream in an Adler-32 of the raw bytes. Numbers go out high byte first, except the
 * block lengths inside the stream, which deflate wants low byte first.
 */
#include "platform/png.h"

#include <algorithm>
#include <cstddef>

namespace plat {
namespace {

using Bytes = std::vector<uint8_t>;

void AppendBE32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t crc = ~0u;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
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
  // Taken after the length, because the CRC covers only type and data.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  AppendBE32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored deflate blocks of at most 64 KiB each.
Bytes StoredZlib(const Bytes& raw) {
  Bytes z{0x78, 0x01};
  size_t pos = 0;
  // Empty input still gets one final block; 70000 bytes make one of 65535 and a last of 4465.
  do {
    const size_t n = std::min<size_t>(raw.size() - pos, 65535);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + ptrdiff_t(pos), raw.begin() + ptrdiff_t(pos + n));
    pos += n;
  } while (pos < raw.size());
  AppendBE32(z, Adler32(raw));
  return z;
}

}  // namespace

std::vector<uint8_t> EncodePng(int32_t width, int32_t height, int channels,
                               const uint8_t* pixels) {
  const size_t stride = size_t(width) * size_t(channels);
  Bytes raw;
  raw.reserve(size_t(height) * (1 + stride));
  for (int32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), pixels + size_t(y) * stride, pixels + size_t(y + 1) * stride);
  }
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  AppendBE32(ihdr, uint32_t(width));
  AppendBE32(ihdr, uint32_t(height));
  // 8 bits a channel, RGB or RGBA; deflate, no filter, no interlace.
  ihdr.insert(ihdr.end(), {8, uint8_t(channels == 4 ? 6 : 2), 0, 0, 0});
  AppendChunk(out, "IHDR", ihdr);
  AppendChunk(out, "IDAT", StoredZlib(raw));
  AppendChunk(out, "IEND", {});
  return out;
}

}  // namespace plat
