// What `objdump -p` says of a PE image: the header fields the checks read, the DLLs it
// imports and its resource tree's leaves, as a second reader beside pe_resources.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace exe_check {

struct ObjdumpListing {
  uint32_t subsystem = 0;           // 2: the Windows GUI
  uint32_t dllCharacteristics = 0;  // 0x40 relocatable (ASLR), 0x100 DEP
  bool sawHeader = false;           // both fields were there
  std::vector<std::string> dlls;    // as the import tables name them
  std::set<std::tuple<uint32_t, uint32_t, uint32_t>> leaves;  // (type, id, size)
};

ObjdumpListing ReadObjdumpListing(std::string_view text);

}  // namespace exe_check
