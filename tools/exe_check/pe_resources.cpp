/*
 * Finds the resource table of a PE image through its headers and section table, then copies out
 * the data of each resource that has a numeric id. ReadPeResources checks the headers, places the
 * table in the file and hands both to a Reader, which it walks down the levels of type, id and
 * language. One broken entry fails the whole read. ReadGroupIcon and ReadIconImage work
 * separately, on the bytes of single resources, to compare what a group states with what an icon
 * holds.
 */
#include "tools/exe_check/pe_resources.h"

#include <algorithm>
#include <iterator>

namespace exe_check {
namespace {

// A read past the end gives 0 instead of failing, so callers may read a field first and check
// sizes or signatures after.
uint32_t U16(const Bytes& b, size_t at) {
  return at + 2 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 : 0;
}
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
uint32_t Be32(const Bytes& b, size_t at) {
  return at + 4 <= b.size() ? uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 |
                                  uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3])
                            : 0;
}

struct Section {
  uint32_t rva, virtualSize, fileOffset, fileSize;
};

// Keeps a reference to the file, which must outlive it. Two kinds of address meet here: offsets
// within the tree count from the start of the resource table, while a leaf gives its data as an
// RVA, which has to go through the sections.
class Reader {
 public:
  Reader(const Bytes& file, std::vector<Section> sections, uint32_t rsrcOffset, uint32_t rsrcSize)
      : file_(file), sections_(std::move(sections)), base_(rsrcOffset), size_(rsrcSize) {}

  // The data of an RVA range, or empty when it lies outside every section's file data.
  std::optional<Bytes> AtRva(uint32_t rva, uint32_t size) const {
    for (const Section& s : sections_) {
      // Summed in 64 bits so that a large size cannot wrap around. With a section at RVA 0x3000,
      // file offset 0x1200 and file size 0x400, RVA 0x3010 lands at file offset 0x1210.
      if (rva >= s.rva && uint64_t(rva) + size <= uint64_t(s.rva) + s.fileSize) {
        const size_t at = size_t(s.fileOffset) + (rva - s.rva);
        if (at + size > file_.size()) return std::nullopt;
        return Bytes(file_.begin() + long(at), file_.begin() + long(at + size));
      }
    }
    return std::nullopt;
  }

  // A directory's entries, at OFFSET from the start of the resource section: (id, offset),
  // the offset's top bit set for a subdirectory. Named entries come first and are skipped.
  bool Entries(uint32_t offset, std::vector<std::pair<uint32_t, uint32_t>>& out) const {
    if (offset + 16 > size_) return false;
    const size_t at = base_ + offset;
    const uint32_t named = U16(file_, at + 12), ids = U16(file_, at + 14);
    // A directory is a 16-byte header and 8 bytes an entry: 1 named and 2 numbered entries need 40
    // bytes. The check comes before the loop, so a failure leaves `out` as it was.
    if (offset + 16 + 8 * uint64_t(named + ids) > size_) return false;
    for (uint32_t i = named; i < named + ids; ++i)
      out.emplace_back(U32(file_, at + 16 + 8 * i), U32(file_, at + 20 + 8 * i));
    return true;
  }

  uint32_t DataRva(uint32_t offset) const { return U32(file_, base_ + offset); }
  uint32_t DataSize(uint32_t offset) const { return U32(file_, base_ + offset + 4); }
  bool LeafFits(uint32_t offset) const { return offset + 16 <= size_; }

 private:
  const Bytes& file_;
  std::vector<Section> sections_;
  size_t base_;
  uint32_t size_;
};

constexpr uint32_t kSubdirectory = 0x80000000u;

}  // namespace

std::optional<PeResources> ReadPeResources(const Bytes& file, std::string& error) {
  const uint32_t pe = U32(file, 0x3C);
  if (file.size() < 0x40 || U16(file, 0) != 0x5A4D || U32(file, pe) != 0x00004550) {
    error = "not a PE image";
    return std::nullopt;
  }
  const uint32_t sectionCount = U16(file, pe + 6), optionalSize = U16(file, pe + 20);
  const size_t optional = pe + 24;
  const uint32_t magic = U16(file, optional);
  // The data directories follow the optional header's fixed part: 96 bytes in PE32,
  // 112 in PE32+; the resource table is the third.
  const size_t directories = optional + (magic == 0x20B ? 112 : 96);
  if (magic != 0x10B && magic != 0x20B) {
    error = "unknown optional header";
    return std::nullopt;
  }
  const uint32_t rsrcRva = U32(file, directories + 2 * 8), rsrcSize = U32(file, directories + 2 * 8 + 4);
  std::vector<Section> sections;
  // The section table starts where the optional header's own stated size ends, whatever number of
  // data directories it holds.
  const size_t table = optional + optionalSize;
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const size_t s = table + 40 * i;
    // The section header stores each size before its address, so the offsets are read out of order
    // to fit Section's fields.
    sections.push_back({U32(file, s + 12), U32(file, s + 8), U32(file, s + 20), U32(file, s + 16)});
  }
  PeResources out;
  if (rsrcRva == 0 || rsrcSize == 0) return out;  // no resources at all
  uint32_t rsrcOffset = 0;
  bool found = false;
  for (const Section& s : sections) {
    if (rsrcRva >= s.rva && uint64_t(rsrcRva) + rsrcSize <= uint64_t(s.rva) + s.fileSize) {
      rsrcOffset = s.fileOffset + (rsrcRva - s.rva);
      found = true;
    }
  }
  // Once the whole table is known to lie in the file, Reader can check tree offsets against the
  // table's size alone.
  if (!found || uint64_t(rsrcOffset) + rsrcSize > file.size()) {
    error = "the resource table lies outside the file";
    return std::nullopt;
  }
  const Reader reader(file, sections, rsrcOffset, rsrcSize);
  std::vector<std::pair<uint32_t, uint32_t>> types;
  if (!reader.Entries(0, types)) {
    error = "broken resource root";
    return std::nullopt;
  }
  // Three nested loops, not recursion, so an offset that points back up the tree cannot make the
  // walk endless.
  for (const auto& [type, typeAt] : types) {
    std::vector<std::pair<uint32_t, uint32_t>> names;
    if (!(typeAt & kSubdirectory) || !reader.Entries(typeAt & ~kSubdirectory, names)) {
      error = "broken resource type " + std::to_string(type);
      return std::nullopt;
    }
    for (const auto& [id, nameAt] : names) {
      std::vector<std::pair<uint32_t, uint32_t>> languages;
      if (!(nameAt & kSubdirectory) || !reader.Entries(nameAt & ~kSubdirectory, languages) ||
          languages.empty() || (languages[0].second & kSubdirectory) ||
          !reader.LeafFits(languages[0].second)) {
        error = "broken resource " + std::to_string(type) + "/" + std::to_string(id);
        return std::nullopt;
      }
      const uint32_t leaf = languages[0].second;
      auto data = reader.AtRva(reader.DataRva(leaf), reader.DataSize(leaf));
      if (!data) {
        error = "the data of resource " + std::to_string(type) + "/" + std::to_string(id) +
                " lies outside the file";
        return std::nullopt;
      }
      out.byId[{type, id}] = std::move(*data);
    }
  }
  return out;
}

std::vector<GroupIconEntry> ReadGroupIcon(const Bytes& group) {
  std::vector<GroupIconEntry> out;
  if (U16(group, 2) != 1) return out;  // not an icon group
  const uint32_t count = U16(group, 4);
  // A group cut short gives only its complete entries: a count of 3 in 34 bytes yields 2, as 6 +
  // 14 * 2 = 34.
  for (uint32_t i = 0; i < count && 6 + 14 * size_t(i + 1) <= group.size(); ++i) {
    const size_t at = 6 + 14 * size_t(i);
    GroupIconEntry e;
    // The field is one byte and cannot hold 256, which is stored as 0.
    e.width = group[at] ? group[at] : 256;
    e.height = group[at + 1] ? group[at + 1] : 256;
    e.bitCount = int32_t(U16(group, at + 6));
    e.bytes = U32(group, at + 8);
    e.iconId = U16(group, at + 12);
    out.push_back(e);
  }
  return out;
}

std::optional<IconImage> ReadIconImage(const Bytes& icon) {
  static const uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  IconImage image;
  // 24 bytes reach to the end of the IHDR height; the size test must come first, as the comparison
  // reads 8 bytes unchecked.
  if (icon.size() >= 24 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), icon.begin())) {
    // The first chunk is IHDR: its width and height, big-endian, after length and type.
    if (Be32(icon, 12) != 0x49484452u) return std::nullopt;
    image.png = true;
    image.width = int32_t(Be32(icon, 16));
    image.height = int32_t(Be32(icon, 20));
    // Only 24 bytes are certain here, so the two format bytes need their own size test. Any other
    // PNG format gets 0.
    image.bitCount = icon.size() > 25 && icon[24] == 8 && icon[25] == 6 ? 32 : 0;  // 8-bit RGBA
    return image;
  }
  if (icon.size() < 40 || U32(icon, 0) != 40) return std::nullopt;
  image.width = int32_t(U32(icon, 4));
  // A 32-pixel icon states 64 here: 32 rows of image and 32 of mask.
  image.height = int32_t(U32(icon, 8)) / 2;
  image.bitCount = int32_t(U16(icon, 14));
  return image;
}

}  // namespace exe_check
