// The faces the designs name are those of the Japanese system they were drawn on; where a
// face is missing, every backend tries the same installed faces in the same order. Each
// backend keeps only its own query of whether a face is installed.
#pragma once

#include <span>
#include <string_view>

#include "platform/types.h"

namespace plat {

// The font of a window's text when its design names none: that system's form default.
extern const Font kDefaultFont;

// The installed faces to try, best first, for `face` (UTF-8) when it is not installed:
// faces of its kind (Japanese gothic or mincho, a Latin serif, sans or mono), chosen by
// words of its name. A face of no known kind gets a Japanese gothic, which also has every
// Latin letter. Never empty.
std::span<const char* const> FontStandIns(std::string_view face);

}  // namespace plat
