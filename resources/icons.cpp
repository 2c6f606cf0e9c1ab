#include "resources/icons.h"

#include "resources/resource_ids.h"

// A microcontroller package with a green trace crossing it.
namespace {
constexpr const char* smallRows[16] = {
    "................",
    "...#.#.#.#.#....",
    "..###########...",
    "..#kkkkkkkkk#...",
    ".##kkkkkkkkk##..",
    "..#kwkkkkkkk#...",
    ".##kkkkkkkkk##..",
    "..#gggggggggggg.",
    ".##kkkkkkkkk##..",
    "..#kkkkkkkkk#...",
    ".##kkkkkkkkk##..",
    "..#kkkkkkkkk#...",
    "..###########...",
    "...#.#.#.#.#....",
    "................",
    "................",
};

constexpr const char* largeRows[32] = {
    "................................",
    "................................",
    "......##..##..##..##..##........",
    "......##..##..##..##..##........",
    "....####################........",
    "....#kkkkkkkkkkkkkkkkkk#........",
    "..###kkkkkkkkkkkkkkkkkk###......",
    "..###kkkkkkkkkkkkkkkkkk###......",
    "....#kkwwkkkkkkkkkkkkkk#........",
    "....#kkwwkkkkkkkkkkkkkk#........",
    "..###kkkkkkkkkkkkkkkkkk###......",
    "..###kkkkkkkkkkkkkkkkkk###......",
    "....#kkkkkkkkkkkkkkkkkk#........",
    "....#kkkkkkkkkkkkkkkkkk#........",
    "..###gggggggggggggggggggggggggg.",
    "..###gggggggggggggggggggggggggg.",
    "....#kkkkkkkkkkkkkkkkkk#........",
    "....#kkkkkkkkkkkkkkkkkk#........",
    "..###kkkkkkkkkkkkkkkkkk###......",
    "..###kkkkkkkkkkkkkkkkkk###......",
    "....#kkkkkkkkkkkkkkkkkk#........",
    "....#kkkkkkkkkkkkkkkkkk#........",
    "..###kkkkkkkkkkkkkkkkkk###......",
    "..###kkkkkkkkkkkkkkkkkk###......",
    "....#kkkkkkkkkkkkkkkkkk#........",
    "....####################........",
    "......##..##..##..##..##........",
    "......##..##..##..##..##........",
    "................................",
    "................................",
    "................................",
    "................................",
};

constexpr IconImage largeIcon{32, 32, largeRows};
constexpr IconImage smallIcon{16, 16, smallRows};
} // namespace

const IconColor iconPalette[] = {
    {'#', 0xFF808080}, // pins and rim
    {'k', 0xFF202020}, // package
    {'w', 0xFFFFFFFF}, // pin-1 mark
    {'g', 0xFF00FF00}, // trace
};
const int iconPaletteSize = sizeof iconPalette / sizeof iconPalette[0];

const IconImage* findIcon(int id)
{
    if (id == IconProgram) return &largeIcon;
    if (id == IconSmall) return &smallIcon;
    return nullptr;
}
