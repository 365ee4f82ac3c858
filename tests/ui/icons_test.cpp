/*
 * Checks the built-in pictures through their pixels. The four lamps are compared with a disc
 * worked out from coordinates: ExpectedRole says which part of the disc a pixel belongs to, and
 * the lamp test turns that part into the colour its case gives. The program icon has no such
 * model, so it is held to properties instead: size, palette, share of opaque pixels and clear
 * corners. Ids and sizes without a picture must give a null pointer.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "ui/icons.h"

namespace kelvora {
namespace {

struct LampCase {
    int id;
    Rgba outline, fill;
};

// The disc: rows 2 and 11 hold four outline pixels (columns 6 to 9); rows 3 and 10
// outline at 5 and 10 with fill between; rows 4 and 9 at 4 and 11; rows 5 to 8 at 3
// and 12. Everything else is transparent.
enum class Role { Clear, Outline, Fill };

Role ExpectedRole(int x, int y) {
    if (y == 2 || y == 11)
        return x >= 6 && x <= 9 ? Role::Outline : Role::Clear;
    // Left outline column of the row. Rows 2 and 11 returned above because their outline is a run
    // of four pixels with no fill between.
    int edge = 0;
    if (y == 3 || y == 10)
        edge = 5;
    else if (y == 4 || y == 9)
        edge = 4;
    else if (y >= 5 && y <= 8)
        edge = 3;
    else
        return Role::Clear;
    // The disc is symmetric in a 16-pixel row, so the right outline column mirrors the left: 3
    // gives 12.
    const int other = 15 - edge;
    if (x == edge || x == other)
        return Role::Outline;
    return x > edge && x < other ? Role::Fill : Role::Clear;
}

TEST(Lamps, EachIsAnOutlinedDiscOnTransparency) {
    const LampCase cases[] = {
        {130, {128, 128, 128, 255}, {192, 192, 192, 255}},
        {131, {128, 0, 0, 255}, {255, 0, 0, 255}},
        {132, {128, 128, 128, 255}, {128, 0, 0, 255}},
        {133, {0, 128, 0, 255}, {0, 255, 0, 255}},
    };
    for (const LampCase& c : cases) {
        const RgbaIcon* lamp = LampIcon(c.id);
        ASSERT_NE(lamp, nullptr) << c.id;
        ASSERT_EQ(lamp->width, 16);
        ASSERT_EQ(lamp->height, 16);
        ASSERT_EQ(lamp->pixels.size(), 256u);
        int outline = 0, fill = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const Rgba p = lamp->At(x, y);
                switch (ExpectedRole(x, y)) {
                    case Role::Outline:
                        EXPECT_EQ(p, c.outline) << c.id << " " << x << "," << y;
                        ++outline;
                        break;
                    case Role::Fill:
                        EXPECT_EQ(p, c.fill) << c.id << " " << x << "," << y;
                        ++fill;
                        break;
                    case Role::Clear:
                        // Only alpha counts here; the colour stored under a transparent pixel is
                        // free.
                        EXPECT_EQ(p.alpha, 0) << c.id << " " << x << "," << y;
                        break;
                }
            }
        }
        // Rows 2 and 11 give 4 outline pixels each and the eight rows between give 2 each: 8 + 16
        // = 24. Fill is 4 in rows 3 and 10, 6 in rows 4 and 9, and 8 in rows 5 to 8: 8 + 12 + 32 =
        // 52.
        EXPECT_EQ(outline, 24);
        EXPECT_EQ(fill, 52);
    }
}

TEST(Lamps, AnIdThatIsNoLampHasNoPicture) {
    // 129 and 134 lie just outside the lamp ids 130 to 133, so a range check off by one fails
    // here.
    for (const int id : {0, 102, 129, 134})
        EXPECT_EQ(LampIcon(id), nullptr) << id;
}

// The 16 colours of the standard palette, opaque.
bool StandardColour(const Rgba& p) {
    static const std::set<std::tuple<int, int, int>> kStandard = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    return p.alpha == 255 && kStandard.count({p.red, p.green, p.blue}) == 1;
}

TEST(ProgramIcon, BothSizesInTheStandardColoursOnTransparentCorners) {
    for (const int size : {16, 32}) {
        const RgbaIcon* icon = ProgramIcon(size);
        ASSERT_NE(icon, nullptr) << size;
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        ASSERT_EQ(icon->pixels.size(), static_cast<size_t>(size * size));
        int opaque = 0;
        for (const Rgba& p : icon->pixels) {
            if (p.alpha == 0)
                continue;
            // A pixel that is not fully transparent must be fully opaque, since StandardColour
            // also asks for alpha 255.
            EXPECT_TRUE(StandardColour(p)) << size;
            ++opaque;
        }
        // A picture, not a filled square or an empty one.
        EXPECT_GT(opaque, size * size / 8) << size;
        // Both bounds are strict: 33 to 127 opaque pixels at size 16, 129 to 511 at size 32.
        EXPECT_LT(opaque, size * size / 2) << size;
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}})
            EXPECT_EQ(icon->At(x, y).alpha, 0) << size;
    }
}

// 24 lies between the two drawn sizes, so this also rules out falling back to the nearest picture.
TEST(ProgramIcon, OtherSizesAreNotDrawn) {
    for (const int size : {0, 8, 24, 48})
        EXPECT_EQ(ProgramIcon(size), nullptr) << size;
}

}  // namespace
}  // namespace kelvora
