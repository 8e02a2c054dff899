// The pop-up menu: its items drawn by the program, in a face that has their characters,
// since the system draws a menu in its own menu font, which on a Windows (or wine) not set
// up for Japanese has no Japanese glyph and shows boxes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/internal.h"

namespace plat::win32 {

// An HMENU made from a menu design, with owner-drawn items and the font they are drawn
// in; destroyed with this object.
class PopupMenu {
 public:
  PopupMenu(const Menu& menu, int32_t dpi);
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  HMENU Handle() const { return menu_; }
  HFONT ItemFont() const { return font_; }

  struct Item {
    std::wstring text;
    HFONT font;
  };

 private:
  HMENU menu_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<std::unique_ptr<Item>> items_;  // each item's data points at one
};

// The owner window's part, for WM_MEASUREITEM and WM_DRAWITEM; false for an item that is
// not one of a PopupMenu's.
bool MeasureMenuItem(MEASUREITEMSTRUCT& item);
bool DrawMenuItem(const DRAWITEMSTRUCT& item);

}  // namespace plat::win32
