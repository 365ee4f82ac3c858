/*
 * Checks what ends up in the notification area: the seven-segment number, its palette, and whether
 * the shell is called at all. The digit tests call DrawIconDigits on a bare image, while the
 * others fill a simulated System and a TrayState and pass both to RedrawTrayIcon. One FakeDesktop
 * serves as both shell and desktop probe, and it copies the handed-over image so that pixels and
 * colours can be read back afterwards. Settings, readings and the fake's answers have to be in
 * place before the redraw, which takes its input from them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "icon_picture.h"
#include "support/sim_system.h"
#include "support/test_names.h"
#include "ui/icon_digits.h"
#include "ui/tray_icon.h"
#include "ui/tray_shell.h"
#include "ui/tray_state.h"

namespace kelvora {
namespace {

using test::IconPicture;
using test::ShownNumber;

// Black, red, blue and magenta are the expected backgrounds: steady, blinking, below zero, and
// blinking while below zero. Magenta is the sum of red and blue, 255,0,0 plus 0,0,255. Green is
// the lit segment colour at icon position 0.
constexpr PaletteEntry kBlack{0, 0, 0};
constexpr PaletteEntry kRed{255, 0, 0};
constexpr PaletteEntry kBlue{0, 0, 255};
constexpr PaletteEntry kMagenta{255, 0, 255};
constexpr PaletteEntry kGreen{0, 255, 0};

// A shell that keeps the latest record, and a desktop whose answer the test sets.
class FakeDesktop : public TrayShell, public DesktopProbe {
  public:
    // Accepts the record unconditionally, so when a change is refused the add that follows
    // succeeds and leaves its content in shown and toolTip.
    bool AddTrayIcon(const TrayRecord& r) override {
        ++adds;
        Keep(r);
        return true;
    }
    // The attempt is counted before the refusal, so a refused change still shows up in modifies.
    // It returns before Keep, which leaves shown and toolTip untouched.
    bool ModifyTrayIcon(const TrayRecord& r) override {
        ++modifies;
        if (refuseModify)
            return false;
        Keep(r);
        return true;
    }
    void RemoveTrayIcon() override {}
    // Both sizes are filled in even when the answer is false. A caller that ignored the return
    // value would therefore act on them, which the DesktopCannotTell case would expose.
    bool FrontWindowAndWorkArea(PixelSize& front, PixelSize& work) override {
        front = frontWindow;
        work = workArea;
        return knows;
    }
    // Copies the pixels and the text, because the record holds only a pointer to the image and the
    // next redraw may change what it points at. The image must not be null here, so a start-up
    // record, whose image is null, cannot be passed in.
    void Keep(const TrayRecord& r) {
        shown = *r.image;
        toolTip = r.toolTip;
    }
    TrayIconImage shown;
    std::string toolTip;
    int adds = 0, modifies = 0;
    bool refuseModify = false;
    // False by default, so tests that are not about full-screen windows get their icon without
    // setting any sizes.
    bool knows = false;
    PixelSize frontWindow, workArea;
};

PaletteEntry Background(const TrayIconImage& image) {
    return image.palette[kIconBackground];
}

// Rows 3, 8 and 13 hold the horizontal segments, and the rows between them the vertical ones. The
// 4 stands in columns 3 to 7 and the 5 in columns 9 to 13; X is a lit segment and o an unlit one.
// Unlit segments have a palette entry of their own, so they appear in the picture even where their
// colour equals the background.
TEST(IconDigits, PictureOf45) {
    TrayIconImage image;
    DrawIconDigits(image, 45);
    // clang-format off
    const std::vector<std::string> expected = {
        "################",
        "................",
        "................",
        "....ooo...XXX...",
        ".o.X...X.X...o.o",
        ".o.X...X.X...o.o",
        ".o.X...X.X...o.o",
        ".o.X...X.X...o.o",
        "....XXX...XXX...",
        ".o.o...X.o...X.o",
        ".o.o...X.o...X.o",
        ".o.o...X.o...X.o",
        ".o.o...X.o...X.o",
        "....ooo...XXX...",
        "................",
        "################",
    };
    // clang-format on
    EXPECT_EQ(IconPicture(image), expected);
}

// Against the picture of 45, column 1 is now lit in both halves: that bar is the leading 1. The
// two zeros light everything but their middle segment in row 8, and column 15 stays unlit here as
// well.
TEST(IconDigits, PictureOf100WithTheHundredsBar) {
    TrayIconImage image;
    DrawIconDigits(image, 100);
    // clang-format off
    const std::vector<std::string> expected = {
        "################",
        "................",
        "................",
        "....XXX...XXX...",
        ".X.X...X.X...X.o",
        ".X.X...X.X...X.o",
        ".X.X...X.X...X.o",
        ".X.X...X.X...X.o",
        "....ooo...ooo...",
        ".X.X...X.X...X.o",
        ".X.X...X.X...X.o",
        ".X.X...X.X...X.o",
        ".X.X...X.X...X.o",
        "....XXX...XXX...",
        "................",
        "################",
    };
    // clang-format on
    EXPECT_EQ(IconPicture(image), expected);
}

struct DigitsCase {
    int r;
    const char* shown;
};

// The sign is dropped, a single digit gets a leading zero, and magnitudes above 199 are held
// there: -45 gives 45, 5 gives 05, -250 gives 199. INT_MIN is listed because its magnitude does
// not fit in an int, so a plain negation would overflow.
TEST(IconDigits, LeadingZeroHundredsAndTheCeilingOf199) {
    const DigitsCase cases[] = {
        {5, "05"},     {0, "00"},        {99, "99"},       {100, "100"}, {150, "150"},
        {199, "199"},  {200, "199"},     {-1, "01"},       {-45, "45"},  {-150, "150"},
        {-250, "199"}, {INT_MAX, "199"}, {INT_MIN, "199"},
    };
    for (const DigitsCase& c : cases) {
        TrayIconImage image;
        DrawIconDigits(image, c.r);
        EXPECT_EQ(ShownNumber(image), c.shown) << c.r;
    }
}

// A multiple of 11 puts the same digit in both places, for example 7 gives 77, and 0 gives 00
// through the leading zero. Ten drawings thus cover the ten shapes on both sides.
TEST(IconDigits, EveryDigitInBothPlaces) {
    for (int n = 0; n < 10; ++n) {
        TrayIconImage image;
        DrawIconDigits(image, 11 * n);
        EXPECT_EQ(ShownNumber(image), std::string(2, static_cast<char>('0' + n)));
    }
}

// The reading is given in Celsius whatever the units say; shown is the text expected after
// conversion and rounding, leading zero included.
struct ShownCase {
    const char* name;
    double celsius;
    char units;
    const char* shown;
    PaletteEntry background;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class IconValue : public ::testing::TestWithParam<ShownCase> {};

// Position 0 selects temp[0] as the value to draw. The modify count is asserted first, because
// without a handed-over record the later checks would read the fake's untouched default image.
TEST_P(IconValue, RoundsConvertsAndColoursTheBackground) {
    const ShownCase& c = GetParam();
    test::SimSystem sys("{}");
    System& s = *sys;
    TrayState tray;
    s.settings.TempUnits = c.units;
    tray.iconPosition = 0;
    s.readings.temp[0] = c.celsius;
    FakeDesktop desktop;
    RedrawTrayIcon(s, tray, desktop, desktop);
    ASSERT_EQ(desktop.modifies, 1);
    EXPECT_EQ(ShownNumber(desktop.shown), c.shown);
    EXPECT_EQ(Background(desktop.shown), c.background);
    EXPECT_EQ(desktop.shown.palette[kIconSegmentOn], kGreen);
}

// Rounding works on the magnitude, so -1.6 becomes 2 and -0.6 becomes 1. The blue background
// follows the reading and not the rounded number: -0.3 shows 00 on blue, while 0.0 shows 00 on
// black. In Fahrenheit 40 becomes 40 x 9 / 5 + 32 = 104, and a unit other than C, such as K, is
// converted the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, IconValue,
    ::testing::Values(ShownCase{"Below45AndAHalf", 45.4, 'C', "45", kBlack},
                      ShownCase{"HalfRoundsUp", 45.5, 'C', "46", kBlack},
                      ShownCase{"NinetyNineAndAHalfIsAHundred", 99.5, 'C', "100", kBlack},
                      ShownCase{"MinusZeroPointSixIsOneOnBlue", -0.6, 'C', "01", kBlue},
                      ShownCase{"MinusOneIsOneOnBlue", -1.0, 'C', "01", kBlue},
                      ShownCase{"MinusFiveIsFive", -5.0, 'C', "05", kBlue},
                      ShownCase{"MinusNinetyNineIsNinetyNine", -99.0, 'C', "99", kBlue},
                      ShownCase{"NegativeRoundsAsItsMagnitude", -1.6, 'C', "02", kBlue},
                      ShownCase{"BelowZeroRoundingToZeroIsOnBlue", -0.3, 'C', "00", kBlue},
                      ShownCase{"ZeroOnBlack", 0.0, 'C', "00", kBlack},
                      ShownCase{"FortyCelsiusInFahrenheit", 40.0, 'F', "104", kBlack},
                      ShownCase{"AnyOtherUnitIsFahrenheit", 40.0, 'K', "104", kBlack},
                      ShownCase{"TwoHundredFiftyIs199", 250.0, 'C', "199", kBlack}),
    test::CaseName());

struct LitCase {
    int32_t position;
    PaletteEntry lit;
};

// No reading is set, since the lit colour depends on the position alone here. A new System and
// TrayState per case keep one position from influencing the next.
TEST(IconColours, EachTemperatureHasItsLitColour) {
    const LitCase cases[] = {
        {0, {0, 255, 0}}, {1, {0, 175, 255}}, {2, {255, 255, 255}}, {3, {255, 255, 0}}};
    for (const LitCase& c : cases) {
        test::SimSystem sys("{}");
        System& s = *sys;
        TrayState tray;
        s.settings.TempUnits = 'C';
        tray.iconPosition = c.position;
        FakeDesktop desktop;
        RedrawTrayIcon(s, tray, desktop, desktop);
        EXPECT_EQ(desktop.shown.palette[kIconSegmentOn], c.lit) << c.position;
    }
}

// A warning with blinking on: red background, frame and unlit segments while the
// phase is on; black background with the frame kept red while it is off; and after
// a negative value the blink-on background is magenta.
TEST(IconColours, BlinkOnRedFrameKeptAndMagentaAfterANegativeValue) {
    // The steps build on one another: the same System, TrayState and desktop pass through all the
    // redraws, and the red frame checked after the phase goes off was set by the first one.
    // Reordering them changes what is expected.
    test::SimSystem sys("{}");
    System& s = *sys;
    TrayState tray;
    s.settings.TempUnits = 'C';
    s.settings.WarningBlink = 1;
    tray.iconPosition = 0;
    s.readings.temp[0] = 55.0;
    s.alarm.warningCount = 2;
    FakeDesktop desktop;
    s.alarm.blinkPhase = true;
    RedrawTrayIcon(s, tray, desktop, desktop);
    EXPECT_EQ(Background(desktop.shown), kRed);
    EXPECT_EQ(desktop.shown.palette[kIconFrame], kRed);
    EXPECT_EQ(desktop.shown.palette[kIconSegmentOff], kRed);
    EXPECT_EQ(desktop.shown.palette[kIconSegmentOn], kGreen);
    s.alarm.blinkPhase = false;
    RedrawTrayIcon(s, tray, desktop, desktop);
    EXPECT_EQ(Background(desktop.shown), kBlack);
    EXPECT_EQ(desktop.shown.palette[kIconFrame], kRed);
    EXPECT_EQ(desktop.shown.palette[kIconSegmentOff], kBlack);
    s.alarm.warningCount = 0;  // the warning has ended: the frame stays red
    RedrawTrayIcon(s, tray, desktop, desktop);
    EXPECT_EQ(desktop.shown.palette[kIconFrame], kRed);
    // With no warning counted, a negative value gives plain blue. Bringing the warning back below
    // with the phase on turns the same -3 to magenta.
    s.readings.temp[0] = -3.0;
    RedrawTrayIcon(s, tray, desktop, desktop);
    EXPECT_EQ(Background(desktop.shown), kBlue);
    s.alarm.warningCount = 2;
    s.alarm.blinkPhase = true;
    RedrawTrayIcon(s, tray, desktop, desktop);
    EXPECT_EQ(Background(desktop.shown), kMagenta);
}

// The phase is on and warnings are counted, so WarningBlink being 0 is what keeps background and
// frame black. The tray is new, so no red frame is left over from an earlier blink.
TEST(IconColours, BlinkingSwitchedOffDrawsTheWarningSteady) {
    test::SimSystem sys("{}");
    System& s = *sys;
    TrayState tray;
    s.settings.TempUnits = 'C';
    s.settings.WarningBlink = 0;
    tray.iconPosition = 0;
    s.alarm.warningCount = 5;
    s.alarm.blinkPhase = true;
    FakeDesktop desktop;
    RedrawTrayIcon(s, tray, desktop, desktop);
    EXPECT_EQ(Background(desktop.shown), kBlack);
    EXPECT_EQ(desktop.shown.palette[kIconFrame], kBlack);
}

struct ScreenCase {
    const char* name;
    bool knows;
    PixelSize front, work;
    bool handedOver;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class FullScreen : public ::testing::TestWithParam<ScreenCase> {};

// The icon is held back when the desktop knows the sizes and the front window is at least as wide
// and as high as the work area. The modify counter tells whether the record reached the shell.
TEST_P(FullScreen, NothingReachesTheShellWhileAFullScreenWindowIsInFront) {
    const ScreenCase& c = GetParam();
    test::SimSystem sys("{}");
    System& s = *sys;
    TrayState tray;
    s.settings.TempUnits = 'C';
    tray.iconPosition = 0;
    s.readings.temp[0] = 42.0;
    FakeDesktop desktop;
    desktop.knows = c.knows;
    desktop.frontWindow = c.front;
    desktop.workArea = c.work;
    RedrawTrayIcon(s, tray, desktop, desktop);
    EXPECT_EQ(desktop.modifies, c.handedOver ? 1 : 0);
}

// An exact match, 1024 by 738, already counts as full screen. One pixel less in either direction,
// 1023 wide or 737 high, lets the icon through, and so does a desktop that cannot tell, even with
// a covering size.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullScreen,
    ::testing::Values(ScreenCase{"ExactlyTheWorkArea", true, {1024, 738}, {1024, 738}, false},
                      ScreenCase{"LargerThanTheWorkArea", true, {1024, 768}, {1024, 738}, false},
                      ScreenCase{"NarrowerThanTheWorkArea", true, {1023, 768}, {1024, 738}, true},
                      ScreenCase{"LowerThanTheWorkArea", true, {1024, 737}, {1024, 738}, true},
                      ScreenCase{"DesktopCannotTell", false, {1024, 768}, {1024, 738}, true}),
    test::CaseName());

TEST(TrayRecord, ARefusedChangeAddsTheRecordAgainWithTheNewIconAndTooltip) {
    test::SimSystem sys("{}");
    System& s = *sys;
    TrayState tray;
    s.settings.TempUnits = 'C';
    tray.iconPosition = 0;
    s.readings.temp[0] = 37.0;
    // The literal is split after the degree sign because a hex escape takes in all hex digits that
    // follow, and C is one of them. Joined, it would read as the single escape B0C.
    std::snprintf(tray.toolTip, sizeof tray.toolTip,
                  "MB:37.0\xB0"
                  "C");
    FakeDesktop desktop;
    desktop.refuseModify = true;
    RedrawTrayIcon(s, tray, desktop, desktop);
    // One refused change is followed by one add. The number and tooltip checked below can only
    // have come from that add, since the fake keeps nothing from a refused change.
    EXPECT_EQ(desktop.modifies, 1);
    EXPECT_EQ(desktop.adds, 1);
    EXPECT_EQ(ShownNumber(desktop.shown), "37");
    EXPECT_EQ(desktop.toolTip,
              "MB:37.0\xB0"
              "C");
}

TEST(TrayRecord, StartsWithTheProgramIconAndTheNameAsTooltip) {
    const TrayRecord r = StartUpTrayRecord();
    EXPECT_EQ(r.iconId, 102);
    EXPECT_EQ(r.message, 0x8064);
    // There is no drawn image yet at start-up, so code that takes this record has to cope with a
    // null image pointer.
    EXPECT_EQ(r.image, nullptr);
    EXPECT_STREQ(r.toolTip, "Kelvora");
}

// Unlit segments start in the background colour, so they cannot be seen on a new image.
TEST(TrayIconImage, StartsBlackWithGreenLitSegments) {
    const TrayIconImage image;
    EXPECT_EQ(image.palette[kIconBackground], kBlack);
    EXPECT_EQ(image.palette[kIconFrame], kBlack);
    EXPECT_EQ(image.palette[kIconSegmentOff], kBlack);
    EXPECT_EQ(image.palette[kIconSegmentOn], kGreen);
}

}  // namespace
}  // namespace kelvora
