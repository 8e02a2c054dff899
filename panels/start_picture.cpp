// The start panel's picture: the figure bent back over three letter tiles, and the exit
// tile. Its non-white pixels are exactly the panel's outline, so the white never shows.
#include "panels/panels.h"
#include "platform/pixel_art.h"

namespace taro {
namespace {

namespace pixel_art = plat::pixel_art;
using pixel_art::Ink;

// Colours are 0x00BBGGRR, so 0x0080FF00 is green with some blue and no red. Decode takes the first
// entry whose key matches, so a repeated key further down would have no effect. Keep '.' the sole
// pure white: the light corner 'l' stops at 0x00F7F7F7 and so still counts as part of the outline.
constexpr std::array<Ink, 10> kInks{{
    {'.', 0x00FFFFFF},  // background
    {'n', 0x00040404},  // the figure
    {'k', 0x00000000},  // tile face
    {'s', 0x00C0C0C0},  // tile rim
    {'g', 0x00808080},  // shading along the inner right and bottom edges
    {'l', 0x00F7F7F7},  // light inner corner
    {'c', 0x00CFCFCF},  // half-light inner corners
    {'G', 0x0000FF00},  // letters, and one stroke of the X
    {'b', 0x0080FF00},  // the other stroke of the X
    {'d', 0x00008000},  // the X's dark edging
}};

// Neighbouring letter tiles share a rim column: the rims stand at columns 2, 17, 32 and 47, and
// the exit tile runs from 60 to 75. At 15 twips a pixel the start zone covers columns 0 to 50 and
// the exit zone begins at 53, so a tile moved across that gap would answer to the wrong handler.
// Changing a cell to or from '.' also changes which pixels belong to the outline, so shape 13,
// which StartLoad applies, has to change with it.
constexpr std::array<std::string_view, 39> kRows{{
    "................................................................................",
    "................................................................................",
    ".................................nnnnnn.........................................",
    "................................nnnnnnnn........................................",
    "...............................nnn..............................................",
    "..............................nnn..nnn..........................................",
    "..............................nnn.nnnnn.........................................",
    "........................nnnnnnnnnnnnnnn.........................................",
    ".......................nnnnnnnnnnnnnnnn.........................................",
    "....................nnnnnnnnnnnnnnnnnnn.........................................",
    "...................nnnnnnnnnnnnnnnnnnn..........................................",
    "..................nnnnnnnnnnnnnnnnn.............................................",
    ".................nnnnnnn.........nnn............................................",
    "................nnnnnnn...........nnn...........................................",
    "................nnn.nn............nnn...........................................",
    "...............nnn.nnn.............nn...........................................",
    "...............nnn.nnn.............nn...........................................",
    "...............nn..nnn.............nn...........................................",
    ".............nnnn..nnn............nnn...........................................",
    "............nnnnn.nnnn............nn............................................",
    "............nnnnnnnnnn..........................................................",
    "...ssssssssssssss.ssssssssssssss.ssssssssssssss..............ssssssssssssss.....",
    "..slkkkkkkkkkkkkcslkkkkkkkkkkkkcslkkkkkkkkkkkkcs............slkkkkkkkkkkkkcs....",
    "..skkkkkkkkkkkkkgskkkkkkkkkkkkkgskkkkkkkkkkkkkgs............skbdkkkkkkkdGkgs....",
    "..skkkkGGGGGkkkkgskkkkGGkkGGkkkgskkkkGGkkGGkkkgs............skdbdkkkkkdGdkgs....",
    "..skkkkGGkkGGkkkgskkkkGGkkGGkkkgskkkkGGkkGGkkkgs............skkdbdkkkdGdkkgs....",
    "..skkkkGGkkGGkkkgskkkkGGkkGGkkkgskkkkGGGkGGkkkgs............skkkdbdkdGdkkkgs....",
    "..skkkkGGkkGGkkkgskkkkGGkkGGkkkgskkkkGGGkGGkkkgs............skkkkdbdGdkkkkgs....",
    "..skkkkGGGGGkkkkgskkkkGGkkGGkkkgskkkkGGGGGGkkkgs............skkkkkdbdkkkkkgs....",
    "..skkkkGGGGkkkkkgskkkkGGkkGGkkkgskkkkGGkGGGkkkgs............skkkkdGdbdkkkkgs....",
    "..skkkkGGkGGkkkkgskkkkGGkkGGkkkgskkkkGGkGGGkkkgs............skkkdGdkdbdkkkgs....",
    "..skkkkGGkkGGkkkgskkkkGGkkGGkkkgskkkkGGkkGGkkkgs............skkdGdkkkdbdkkgs....",
    "..skkkkGGkkGGkkkgskkkkkGGGGkkkkgskkkkGGkkGGkkkgs............skdGdkkkkkdbdkgs....",
    "..skkkkkkkkkkkkkgskkkkkkkkkkkkkgskkkkkkkkkkkkkgs............skGdkkkkkkkdbkgs....",
    "..skkkkkkkkkkkkkgskkkkkkkkkkkkkgskkkkkkkkkkkkkgs............skkkkkkkkkkkkkgs....",
    "..scgggggggggggggscgggggggggggggscgggggggggggggs............scgggggggggggggs....",
    "...ssssssssssssss.ssssssssssssss.ssssssssssssss..............ssssssssssssss.....",
    "................................................................................",
    "................................................................................",
}};

// The sizes are spelled out and the palette length is deduced. Being constexpr forces Decode to
// run in the compiler, where reaching a throw is an error; a missing row fails too, as it is left
// an empty view. Pixels lie row by row: the X's top left end, row 23 and column 62, is entry 23 *
// 80 + 62 = 1902.
constexpr auto kPixels = pixel_art::Decode<80, 39>(kRows, kInks);

}  // namespace

// The bare pointer carries no length, so 80 and 39 must match the sizes given to Decode. The
// extern declaration in panels.h gives this const object external linkage; without it the name
// would be local to this file.
const plat::Picture kStartPicture{80, 39, kPixels.data()};

}  // namespace taro
