// The pointing hand over the push-button and the start panel's zones; its hot spot is the
// tip of the finger.
#include "actors/hand_cursor.h"

#include "platform/pixel_art.h"

namespace taro {
namespace {

// . transparent, W white, K black, D grey, S silver, N navy, B blue.
constexpr std::string_view kHandRows[32] = {
    "................................",  //  0
    "............DD..................",  //  1
    "...........DWSK.................",  //  2
    "...........DWSK.................",  //  3
    "...........DWSK.................",  //  4
    "...........DWSK.................",  //  5
    "...........DWSKDD...............",  //  6
    "...........DWSKWSKDD............",  //  7
    "...........DWSKWSKWSK...........",  //  8
    "...........DWSKWSKWSKDD.........",  //  9
    ".....DDK...DWSKWSKWSKWSK........",  // 10
    ".....DWSK..DWWDWWDWSKWSK........",  // 11
    "......DWSK.DWWWWWWWWDWSK........",  // 12
    "......DWWSKKWWWWWWWWWWSK........",  // 13
    ".......DWWSSWWWWWWWWWWSK........",  // 14
    ".......DWWWWWWWWWWWWWWSK........",  // 15
    "........DWWWWWWWWWWWWWSK........",  // 16
    "........DWWWWWWWWWWWWSK.........",  // 17
    ".........DWWWWWWWWWWWSK.........",  // 18
    ".........DWWWWWWWWWWWSK.........",  // 19
    "..........DWWWWWWWWWSK..........",  // 20
    "...........DWWWWWWWWSK..........",  // 21
    "............DWWWWWWSK...........",  // 22
    "............DWWWWWWSK...........",  // 23
    "............NNKKKKKKK...........",  // 24
    "...........NBBNNNNNNNK..........",  // 25
    "...........NBBNNNNNNNK..........",  // 26
    "...........NBBNNNNNNNK..........",  // 27
    "...........NBBNNNNNNNK..........",  // 28
    "...........NBBNNNNNNNK..........",  // 29
    "................................",  // 30
    "................................",  // 31
};

// Being constexpr, this runs while the compiler builds kHandPixels, so its result type,
// plat::Color, becomes the element type of that table.
constexpr plat::Color HandColor(char letter) {
  switch (letter) {
    case '.': return 0;  // not shown: the mask lets the screen through
    case 'W': return plat::RGB(255, 255, 255);
    case 'K': return plat::RGB(0, 0, 0);
    case 'D': return plat::RGB(128, 128, 128);
    case 'S': return plat::RGB(192, 192, 192);
    case 'N': return plat::RGB(0, 0, 128);
    case 'B': return plat::RGB(0, 0, 255);
  }
  // Reached only by a letter the switch lacks. A throw cannot be part of a constant expression, so
  // a mistyped letter in kHandRows stops the build.
  throw "a letter with no colour";
}

// 1 lets the screen through and 0 draws the pixel: row 1 gives twelve 1s, two 0s and eighteen 1s.
// An unknown letter would count as drawn here; HandColor is what rejects it.
constexpr uint8_t HandMask(char letter) { return letter == '.' ? 1 : 0; }

// Both tables come from the same rows, so one index means the same pixel in each: column 12 of row
// 1 is entry 1 * 32 + 12 = 44, grey here and 0 in the mask.
constexpr auto kHandPixels = plat::pixel_art::DecodeRows<32, 32>(kHandRows, HandColor);
constexpr auto kHandMask = plat::pixel_art::DecodeRows<32, 32>(kHandRows, HandMask);

}  // namespace

// The cursor keeps bare pointers, which stay valid because both tables have static storage. The
// closing 12, 1 is the hot spot's column and row, and must follow the fingertip if the drawing
// moves.
const plat::Cursor kHandCursor{32, 32, kHandPixels.data(), kHandMask.data(), 12, 1};

}  // namespace taro
