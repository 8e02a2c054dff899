// The bytes of an XSETTINGS manager's _XSETTINGS_SETTINGS property read as plain data: the
// integer settings the desktop's scale is published in. No X header, so the core build
// tests it on hand-made bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace plat::qt::x11 {

struct XSettingsScale {
  std::optional<int32_t> xftDpi;       // Xft/DPI, in 1024ths of a dot per inch
  std::optional<int32_t> windowScale;  // Gdk/WindowScalingFactor
};

// None for bytes that are not a whole, well-formed list (cut short, an unknown byte order
// or setting type, a count or length past the end): a client takes such a list as
// unpublished rather than guess which of its settings are right.
std::optional<XSettingsScale> ReadXSettingsScale(std::span<const uint8_t> bytes);

}  // namespace plat::qt::x11
