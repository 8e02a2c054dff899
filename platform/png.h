// PNG encoding without a compression library: the image data goes into stored
// (uncompressed) deflate blocks. For renders of the desktop and the program's icon files.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// `pixels`: rows top first, `channels` bytes a pixel (3: RGB, 4: RGBA), 8 bits each.
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, int channels,
                               const uint8_t* pixels);

}  // namespace plat
