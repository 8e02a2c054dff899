// The elements of an application manifest: enough XML for what a manifest holds (the
// declaration, comments, elements with quoted attributes, text), no DTD, no entities
// beyond the five predefined ones.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exe_check {

struct XmlElement {
  std::string path;  // local names from the root, "assembly/trustInfo/security"
  std::map<std::string, std::string> attributes;  // by local name; xmlns ones left out
  std::string text;  // its own text, trimmed
};

// In document order; empty, with `error` set, when the text is not well formed.
std::optional<std::vector<XmlElement>> ReadXml(std::string_view text, std::string& error);

}  // namespace exe_check
