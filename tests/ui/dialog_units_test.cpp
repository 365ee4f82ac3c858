// Dialog units to pixels, as a dialog maps its template: the average character width
// of the 52 letters, and each edge of a rectangle scaled and rounded on its own.
#include "ui/dialog_units.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kelvora {
namespace {

TEST(DialogUnits, TheAlphabetIsTheFiftyTwoLetters) {
    EXPECT_EQ(std::strlen(kDialogAlphabet), 52u);
}

TEST(DialogUnits, AverageCharWidthIsHalfOfTheWidthOverTwentySixRounded) {
    struct Case {
        int alphabetWidth;
        int average;
    } cases[] = {
        {312, 6},  // 12 per pair of letters: 6
        {325, 6},  // 12.5 is 12 whole pairs: 6
        {338, 7},  // 13: 6.5 rounds up
        {353, 7}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AverageCharWidth(c.alphabetWidth), c.average) << c.alphabetWidth;
}

TEST(DialogUnits, UnitsScaleByAQuarterAcrossAndAnEighthDownRoundingHalvesAway) {
    const DialogBaseUnits base{7, 13};
    struct Case {
        int units;
        int across;
        int down;
    } cases[] = {
        {207, 362, 336},  // 362.25; 336.375
        {159, 278, 258},  // 278.25; 258.375
        {2, 4, 3},        // 3.5 rounds up; 3.25
        {4, 7, 7},        // 7; 6.5 rounds up
        {-2, -4, -3},     // halves away from zero below it too
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HorizontalUnitsToPixels(c.units, base), c.across) << c.units;
        EXPECT_EQ(VerticalUnitsToPixels(c.units, base), c.down) << c.units;
    }
}

TEST(DialogUnits, ARectanglesEdgesAreMappedSoNeighboursStillMeet) {
    const DialogBaseUnits base{6, 13};
    // Left 1.5 -> 2 and right 3 give 1 pixel across, where the width alone (1.5)
    // would round to 2; top 1.625 -> 2 and bottom 3.25 -> 3 give 1 down.
    EXPECT_EQ(DialogRectToPixels({1, 1, 1, 1}, base), (PixelRect{2, 2, 1, 1}));
    // Two controls that meet in dialog units meet in pixels.
    const PixelRect a = DialogRectToPixels({3, 5, 7, 9}, base);
    const PixelRect b = DialogRectToPixels({10, 14, 5, 5}, base);
    EXPECT_EQ(a.x + a.width, b.x);
    EXPECT_EQ(a.y + a.height, b.y);
    // The main window: 207 x 159 units in a font 7 pixels wide and 13 high.
    EXPECT_EQ(DialogRectToPixels({0, 0, 207, 159}, {7, 13}), (PixelRect{0, 0, 362, 258}));
}

}  // namespace
}  // namespace kelvora
