// The resources of a Windows executable, read straight from its file: the section table
// and the resource tree of the PE format, without any Windows header or library, so
// that a Linux test can look into the cross-built .exe.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace exe_check {

using Bytes = std::vector<uint8_t>;

// The resource types the checks read (winuser.h's RT_ values).
inline constexpr uint32_t kIconType = 3, kGroupIconType = 14, kVersionType = 16,
                          kManifestType = 24;

struct PeResources {
  // (type, id) to the data of its first language; resources named by strings are left out.
  std::map<std::pair<uint32_t, uint32_t>, Bytes> byId;
};

// Empty, with `error` set, when the file is not a PE image or its resource tree is broken.
std::optional<PeResources> ReadPeResources(const Bytes& file, std::string& error);

// One image of an icon group: its size as the group states it (0 read as 256), its bit
// count, the bytes the group says it holds, and the icon resource that holds it.
struct GroupIconEntry {
  int32_t width = 0, height = 0, bitCount = 0;
  uint32_t bytes = 0;
  uint32_t iconId = 0;
};
std::vector<GroupIconEntry> ReadGroupIcon(const Bytes& group);

// What one icon resource really holds: a PNG image (its IHDR size) or a bitmap (its
// header's width, half its height, which counts the mask too, and bit count).
struct IconImage {
  bool png = false;
  int32_t width = 0, height = 0, bitCount = 0;
};
std::optional<IconImage> ReadIconImage(const Bytes& icon);

}  // namespace exe_check
