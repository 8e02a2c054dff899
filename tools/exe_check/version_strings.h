// The strings of a version resource (VS_VERSIONINFO), as Explorer's details show them.
#pragma once

#include <map>
#include <string>

#include "tools/exe_check/pe_resources.h"

namespace exe_check {

// Each String of each StringTable of the StringFileInfo block, key to value, in UTF-8;
// the table's name ("041104B0": language and code page) under the key "" .
std::map<std::string, std::string> ReadVersionStrings(const Bytes& version);

}  // namespace exe_check
