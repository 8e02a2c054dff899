// Writes a rendered desktop as PPM or PNG.
#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/png.h"

namespace plat::headless {
namespace {

using Bytes = std::vector<uint8_t>;

// False if the file can't be opened, the write falls short or the close fails.
bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a short write; its result
  // counts too, since buffered bytes may reach the disk only then.
  return std::fclose(f) == 0 && written;
}

// Color holds red in its low byte (0x00BBGGRR), so the channels are pushed one by one in the R, G,
// B order that both formats want.
void AppendRgb(Bytes& out, Color c) {
  out.push_back(RedOf(c));
  out.push_back(GreenOf(c));
  out.push_back(BlueOf(c));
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
  Bytes rgb;
  rgb.reserve(pixels.size() * 3);
  for (Color c : pixels) AppendRgb(rgb, c);
  return WriteFile(path, EncodePng(width, height, 3, rgb.data()));
}

}  // namespace plat::headless
