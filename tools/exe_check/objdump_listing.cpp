#include "tools/exe_check/objdump_listing.h"

#include <cstdlib>

namespace exe_check {
namespace {

uint32_t Hex(std::string_view s) {
  return uint32_t(std::strtoul(std::string(s).c_str(), nullptr, 16));
}

// The value after LABEL on the line, up to a comma or the end.
std::string_view After(std::string_view line, std::string_view label) {
  const size_t at = line.find(label);
  if (at == std::string_view::npos) return {};
  std::string_view rest = line.substr(at + label.size());
  return rest.substr(0, rest.find(','));
}

}  // namespace

// The resource tree is printed depth first, one "Entry:" line a directory entry, indented
// by its depth (type, name, language), and a "Leaf:" line for each language's data.
ObjdumpListing ReadObjdumpListing(std::string_view text) {
  ObjdumpListing out;
  bool sawSubsystem = false, sawCharacteristics = false, inResources = false;
  uint32_t type = 0, id = 0;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.substr(0, 9) == "Subsystem") {
      out.subsystem = Hex(line.substr(line.find_first_of("0123456789abcdef", 9)));
      sawSubsystem = true;
    } else if (line.substr(0, 18) == "DllCharacteristics") {
      out.dllCharacteristics = Hex(line.substr(line.find_first_of("0123456789abcdef", 18)));
      sawCharacteristics = true;
    } else if (const size_t at = line.find("DLL Name: "); at != std::string_view::npos) {
      out.dlls.emplace_back(line.substr(at + 10));
    } else if (line.find("Resource Directory section") != std::string_view::npos) {
      inResources = true;
    } else if (inResources && line.find("Entry: ID: ") != std::string_view::npos) {
      // After the offset, 3 spaces before a type's entry, 5 before a name's, 7 before a language's.
      const size_t offsetEnd = line.find(' ');
      const size_t depth = line.find_first_not_of(' ', offsetEnd) - offsetEnd;
      const uint32_t value = Hex(After(line, "Entry: ID: "));
      if (depth == 3) type = value;
      else if (depth == 5) id = value;
    } else if (inResources && line.find("Leaf: ") != std::string_view::npos) {
      out.leaves.emplace(type, id, Hex(After(line, "Size: ")));
    }
  }
  out.sawHeader = sawSubsystem && sawCharacteristics;
  return out;
}

}  // namespace exe_check
