// The program icon: the figure bending back under a bomb with a lit fuse, in the classic
// 16-colour palette. Its silver background is the dialog's own colour, and icon files
// make it transparent.
#include "panels/panels.h"
#include "platform/pixel_art.h"

namespace taro {
namespace {

namespace pixel_art = plat::pixel_art;
using pixel_art::Ink;

constexpr std::array<Ink, 16> kClassic16{{
    {'k', 0x00000000},  // black
    {'m', 0x00000080},  // maroon
    {'G', 0x00008000},  // green
    {'o', 0x00008080},  // olive
    {'n', 0x00800000},  // navy
    {'p', 0x00800080},  // purple
    {'t', 0x00808000},  // teal
    {'g', 0x00808080},  // grey
    {'s', 0x00C0C0C0},  // silver
    {'r', 0x000000FF},  // red
    {'l', 0x0000FF00},  // lime
    {'y', 0x0000FFFF},  // yellow
    {'b', 0x00FF0000},  // blue
    {'f', 0x00FF00FF},  // fuchsia
    {'a', 0x00FFFF00},  // aqua
    {'w', 0x00FFFFFF},  // white
}};

constexpr std::array<std::string_view, 32> kRows{{
    "sssssssssssssssssyrsssssssssssss",
    "sssssssssssssssooyysssssssssssss",
    "ssssssssssssssossrssssssssssssss",
    "ssssssssssskkkksssssssssssssssss",
    "ssssssssskkggggkksssssssssssssss",
    "ssggggssskwwggggksssssssssssssss",
    "sssssssskgwggggggkssssssssssssss",
    "sssssssskggggggggkssssssssssssss",
    "ggggggsskggggggggkssssssssssssss",
    "sssssssskggggggggkssssssssssssss",
    "ssssssssskggggggksssssssssssssss",
    "ssggggssskkggggkksssssssssssssss",
    "ssssssssssskkkksssssssssssssssss",
    "ssssssssssssssssssssssskkkkkksss",
    "sssssssssssssssssssssskkkkkkkkss",
    "ssssssssssssssssssssskkkssssssss",
    "sssssssssssssssssssskkksskkkssss",
    "sssssssssssssssssssskkkskkkkksss",
    "sssssssssssssskkkkkkkkkkkkkkksss",
    "ssssssssssssskkkkkkkkkkkkkkkksss",
    "sssssssssskkkkkkkkkkkkkkkkkkksss",
    "ssssssssskkkkkkkkkkkkkkkkkkkssss",
    "sssssssskkkkkkkkkkkkkkkkksssssss",
    "ssssssskkkkkkkssssssssskkkssssss",
    "sssssskkkkkkkssssssssssskkksssss",
    "sssssskkkskksssssssssssskkksssss",
    "ssssskkkskkkssssssssssssskksssss",
    "ssssskkkskkkssssssssssssskksssss",
    "ssssskksskkkssssssssssssskksssss",
    "ssskkkksskkksssssssssssskkksssss",
    "sskkkkkskkkksssssssssssskkssssss",
    "sskkkkkkkkkkssssssssssssssssssss",
}};

constexpr auto kPixels = pixel_art::Decode<32, 32>(kRows, kClassic16);

}  // namespace

const plat::Picture kProgramIcon{32, 32, kPixels.data()};
const plat::Color kProgramIconBackground = 0x00C0C0C0;

}  // namespace taro
