/*
 * Builds the lamp and program icons as constant pixel arrays during compilation and finds them by
 * id or by size. The lamps share one disc shape, drawn by DrawLamp in different colour pairs,
 * while the program icon is translated from character art by FromArt. Both fill their pixels row
 * by row from the top left. The lookups return pointers into constant tables that last as long as
 * the program, so callers must not free them.
 */
#include "ui/icons.h"

#include <array>
#include <string_view>

namespace kelvora {

namespace {

constexpr int kLampSize = 16;

// Colours of the 16-colour standard palette the icons use.
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kGrey{128, 128, 128, 255};
constexpr Rgba kSilver{192, 192, 192, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kMaroon{128, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 128, 0, 255};
constexpr Rgba kLime{0, 255, 0, 255};

// One row of a lamp's disc: its first and last column. The outline is the first
// and the last pixel, or the whole row at the top and bottom of the disc.
struct DiscRow {
    // Both columns are inclusive and have to lie within 0 to 15, because a larger column would
    // land in the next pixel row.
    int row, first, last;
    bool allOutline;
};

// Row 5 covers columns 3 to 12: the outline takes 3 and 12, the fill 4 to 11. Row 2 is outline
// throughout, from 6 to 9. Rows not listed stay transparent.
constexpr DiscRow kDiscRows[] = {
    {2, 6, 9, true},   {3, 5, 10, false}, {4, 4, 11, false}, {5, 3, 12, false},  {6, 3, 12, false},
    {7, 3, 12, false}, {8, 3, 12, false}, {9, 4, 11, false}, {10, 5, 10, false}, {11, 6, 9, true},
};

using LampPixels = std::array<Rgba, kLampSize * kLampSize>;

// The whole square is made transparent first, so only the disc's pixels need to be drawn.
constexpr LampPixels DrawLamp(Rgba outline, Rgba fill) {
    LampPixels pixels{};
    pixels.fill(kClear);
    for (const DiscRow& r : kDiscRows) {
        for (int x = r.first; x <= r.last; ++x) {
            const bool edge = r.allOutline || x == r.first || x == r.last;
            // Row 5, column 3 is pixel 5 x 16 + 3 = 83.
            pixels[static_cast<size_t>(r.row * kLampSize + x)] = edge ? outline : fill;
        }
    }
    return pixels;
}

// Maroon is the outline of the bright red lamp but the fill of the dark red one, which has a grey
// outline instead.
constexpr LampPixels kGreyLamp = DrawLamp(kGrey, kSilver);
constexpr LampPixels kBrightRedLamp = DrawLamp(kMaroon, kRed);
constexpr LampPixels kDarkRedLamp = DrawLamp(kGrey, kMaroon);
constexpr LampPixels kGreenLamp = DrawLamp(kGreen, kLime);

struct LampEntry {
    int id;
    RgbaIcon icon;
};

constexpr LampEntry kLamps[] = {
    {kLampGrey, {kLampSize, kLampSize, kGreyLamp}},
    {kLampBrightRed, {kLampSize, kLampSize, kBrightRedLamp}},
    {kLampDarkRed, {kLampSize, kLampSize, kDarkRedLamp}},
    {kLampGreen, {kLampSize, kLampSize, kGreenLamp}},
};

// The program icon as pixel art: one character a pixel.
constexpr Rgba ArtColour(char c) {
    // Case matters: 'R' is maroon and 'r' is red. The dot has no case of its own and becomes
    // transparent by the default, as does any other unlisted character.
    switch (c) {
        case 'k':
            return kBlack;
        case 'g':
            return kGrey;
        case 's':
            return kSilver;
        case 'w':
            return kWhite;
        case 'R':
            return kMaroon;
        case 'r':
            return kRed;
        default:
            return kClear;
    }
}

// N is deduced from the number of rows and also used as the width, so the art has to be square.
// Characters beyond column N - 1 would be dropped, and a row one short would have its terminator
// read as a transparent pixel; the width checks below rule out both.
template <size_t N>
constexpr std::array<Rgba, N * N> FromArt(const char* const (&rows)[N]) {
    std::array<Rgba, N * N> pixels{};
    for (size_t y = 0; y < N; ++y) {
        for (size_t x = 0; x < N; ++x)
            pixels[y * N + x] = ArtColour(rows[y][x]);
    }
    return pixels;
}

// A thermometer: grey glass with a silver gleam, the red column rising from a red
// bulb outlined in maroon, and a black scale beside it.
// clang-format off
constexpr const char* kThermometer16[16] = {
    "................",
    ".......gg.......",
    "......gwwg......",
    "......gwwg.kk...",
    "......gswg......",
    "......gswg.kkk..",
    "......grrg......",
    "......grrg.kk...",
    "......grrg......",
    "......grrg.kkk..",
    ".....RrrrrR.....",
    "....RrwrrrrR....",
    "....RrrrrrrR....",
    "....RrrrrrrR....",
    ".....RrrrrR.....",
    "......RRRR......",
};
// clang-format on

// clang-format off
constexpr const char* kThermometer32[32] = {
    "................................",
    "..............gggg..............",
    ".............gwwwwg.............",
    "............gsswwwwg............",
    "............gsswwwwg.kkkk.......",
    "............gsswwwwg............",
    "............gsswwwwg............",
    "............gsswwwwg.kk.........",
    "............gsswwwwg............",
    "............gsswwwwg............",
    "............gsswwwwg.kkkk.......",
    "............grrrrrrg............",
    "............grrrrrrg............",
    "............grrrrrrg.kk.........",
    "............grrrrrrg............",
    "............grrrrrrg............",
    "............grrrrrrg.kkkk.......",
    "............grrrrrrg............",
    "............grrrrrrg............",
    "............grrrrrrg.kk.........",
    "............RrrrrrrR............",
    "...........RrrrrrrrrR...........",
    "..........RrrrrrrrrrrR..........",
    ".........RrrwwrrrrrrrrR.........",
    ".........RrwwrrrrrrrrrR.........",
    ".........RrwrrrrrrrrrrR.........",
    ".........RrrrrrrrrrrrrR.........",
    ".........RrrrrrrrrrrrrR.........",
    ".........RrrrrrrrrrrrrR.........",
    "..........RrrrrrrrrrrR..........",
    "...........RrrrrrrrrR...........",
    "............RRRRRRRR............",
};
// clang-format on

template <size_t N>
constexpr bool EveryRowHasItsWidth(const char* const (&rows)[N]) {
    // The string view measures each row up to its terminator, so a row that is too long fails as
    // well as one that is too short.
    for (const char* row : rows) {
        if (std::string_view(row).size() != N)
            return false;
    }
    return true;
}
// An edit that adds or loses a character in a row stops the build here instead of distorting the
// icon.
static_assert(EveryRowHasItsWidth(kThermometer16));
static_assert(EveryRowHasItsWidth(kThermometer32));

constexpr auto kProgramIcon16 = FromArt(kThermometer16);
constexpr auto kProgramIcon32 = FromArt(kThermometer32);
// The width doubles as the key that ProgramIcon searches by.
constexpr RgbaIcon kProgramIcons[] = {{16, 16, kProgramIcon16}, {32, 32, kProgramIcon32}};

}  // namespace

// Returns null for an id that is not in the lamp table, so the result has to be checked before
// use.
const RgbaIcon* LampIcon(int iconId) {
    for (const LampEntry& lamp : kLamps) {
        if (lamp.id == iconId)
            return &lamp.icon;
    }
    return nullptr;
}

// Only an exact width matches and nothing is scaled: 16 and 32 find an icon, while 24 gives null.
const RgbaIcon* ProgramIcon(int size) {
    for (const RgbaIcon& icon : kProgramIcons) {
        if (icon.width == size)
            return &icon;
    }
    return nullptr;
}

}  // namespace kelvora
