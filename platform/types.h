// Plain value types shared by the game core and every backend of the window layer.
#pragma once

#include <cstdint>
#include <span>

namespace plat {

using Twips = float;       // window places and sizes, single precision
using Color = uint32_t;    // 0x00BBGGRR: blue in the high byte, red in the low byte

constexpr Color RGB(uint8_t r, uint8_t g, uint8_t b) {
  return Color(r) | (Color(g) << 8) | (Color(b) << 16);
}
constexpr uint8_t RedOf(Color c) { return uint8_t(c); }
constexpr uint8_t GreenOf(Color c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(Color c) { return uint8_t(c >> 16); }

// A rectangle in pixels; right and bottom are exclusive.
struct Rect {
  int32_t left, top, right, bottom;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Opaque handles. A null handle means "none".
struct RegionObject;
using RegionHandle = RegionObject*;
class Window;
using WindowHandle = Window*;  // what the platform calls take for a window

// The identity transform handed to region creation.
struct XForm {
  float eM11, eM12, eM21, eM22, eDx, eDy;
};

// A bitmap as the program holds it: row-major, top row first, colours as 0x00BBGGRR.
struct Picture {
  int32_t width, height;
  const Color* pixels;
  Color At(int32_t x, int32_t y) const { return pixels[y * width + x]; }
};

// A mouse cursor: colours plus a transparency mask (nonzero = the screen shows through).
struct Cursor {
  int32_t width, height;
  const Color* pixels;
  const uint8_t* transparent;
  int32_t hotX, hotY;
};

struct Font {
  const char* face;  // UTF-8 face name as the design asks for it
  float points;
  bool bold;
  int32_t charset;
};

enum MouseButton : int16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

using MouseDownHandler = void (*)(int16_t button, int16_t shift, float x, float y);
using ClickHandler = void (*)();
using LoadHandler = void (*)();

// A label element: a zone that may carry text; with no text and `transparent` it is a
// pure mouse zone over the picture beneath.
struct LabelDesign {
  Twips left, top, width, height;
  const char* text = nullptr;  // UTF-8
  const Font* font = nullptr;  // null: the window's default font
  Color foreColor = 0;
  bool transparent = true;
  const Cursor* cursor = nullptr;
  MouseDownHandler mouseDown = nullptr;
  ClickHandler click = nullptr;
};

struct ImageDesign {
  Twips left, top, width, height;
  const Picture* picture;
};

struct ButtonDesign {
  Twips left, top, width, height;
  const char* text;
  bool isDefault;
  ClickHandler click;
};

// A line element in the window's own twips. A negative width is never used.
struct LineDesign {
  Twips x1, y1, x2, y2;
  Color color;
  int32_t widthPx;
  bool systemTextColor = false;  // drawn in the system's window-text colour instead of `color`
};

struct MenuItem {
  const char* text;  // "-" is a separator
  ClickHandler click;
};

struct Menu {
  const char* text;
  std::span<const MenuItem> items;
};

enum class WindowKind : uint8_t {
  kSprite,  // borderless, no caption, not in the taskbar
  kDialog,  // fixed dialog frame with caption and close box, not in the taskbar
  kHidden,  // never shown (owns a menu)
};

// The design of a window class: every new window of the class starts with these settings.
struct WindowDesign {
  const char* name;  // class name, e.g. "frmPlayer"
  WindowKind kind = WindowKind::kSprite;
  Twips left = 0, top = 0, width = 0, height = 0;
  bool centered = false;  // placed at the centre of the screen when made
  Color backColor = 0x00C0C0C0;
  const Picture* picture = nullptr;
  bool enabled = true;
  const Font* font = nullptr;
  const Cursor* cursor = nullptr;
  const char* caption = nullptr;  // UTF-8; dialogs only
  const Picture* icon = nullptr;  // dialogs only
  LoadHandler load = nullptr;
  MouseDownHandler mouseDown = nullptr;
  ClickHandler click = nullptr;
  ClickHandler closeBox = nullptr;  // dialogs: the caption bar's close box
  std::span<const LabelDesign> labels = {};
  std::span<const ImageDesign> images = {};
  std::span<const ButtonDesign> buttons = {};
  std::span<const LineDesign> lines = {};
};

// System metric indices the floor line is computed from.
constexpr int32_t SM_CYCAPTION = 4;
constexpr int32_t SM_CYFULLSCREEN = 17;

}  // namespace plat
