/*
 * Checks the text that BuildToolTipText makes from the settings and the current readings. Each
 * TipCase holds one selection of temperatures and fans with the exact text expected for it. The
 * test body copies the case into fresh Settings and Readings, builds the text once and compares
 * it, so no state passes from one case to the next. The cases cover the separators, the unit and
 * what is dropped when the text would pass 63 characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "monitor/readings.h"
#include "settings/settings.h"
#include "support/test_names.h"
#include "ui/tooltip_text.h"

namespace kelvora {
namespace {

struct TipCase {
    const char* name;
    int temps[4];
    int fans[3];
    // Readings are always given in Celsius; 'F' changes only the text, so 40.0 is expected as 40.0
    // * 9 / 5 + 32 = 104.0.
    char units;
    const char* fanLabel;  // label of every fan
    const char* expected;
    // Last and with a default, so a case can leave it out: designated initializers must follow the
    // order of declaration.
    double firstReading = 40.0;  // temperature 1's; the others read 45.5, 51.0 and 56.5
};

class ToolTip : public ::testing::TestWithParam<TipCase> {};

TEST_P(ToolTip, ListsTheSelectedChannels) {
    const TipCase& c = GetParam();
    Settings st;
    Readings r;
    st.TempUnits = c.units;
    static const char* kNames[4] = {"MB", "CPU", "Temp3", "Temp4"};
    for (int i = 0; i < 4; ++i) {
        st.TempNames[i] = kNames[i];
        st.TempToolTip[i] = c.temps[i];
        // Steps of 5.5 give halves, which a double holds exactly, so the one decimal in the
        // expected text doesn't depend on rounding.
        r.temp[i] = i == 0 ? c.firstReading : 40.0 + 5.5 * i;
    }
    for (int i = 0; i < 3; ++i) {
        // The copy has no length check: a new case's label must fit FanLabelText[i] with its
        // terminating zero.
        std::strcpy(st.FanLabelText[i], c.fanLabel);
        st.FanToolTip[i] = c.fans[i];
        // The fans of a case share one label, so the differing speeds show which fan a piece came
        // from.
        r.fan[i] = 4500 + i;
    }
    // Room for 63 characters and the terminating zero, the limit that the length check below
    // repeats.
    char text[64];
    BuildToolTipText(st, r, text);
    EXPECT_STREQ(text, c.expected);
    EXPECT_LE(std::strlen(text), 63u);
}

// Literals are split after \xB0 because a hex escape takes in every hex digit that follows, and C
// and F are hex digits. The degree sign counts as one character. In the long cases the four
// temperatures take 9 + 12 + 14 + 14 = 49; "; Fan:4500" brings that to 59, and ten more for the
// second fan would make 69. The "Chassis fan" piece needs 18, which would make 67.
INSTANTIATE_TEST_SUITE_P(
    Selections, ToolTip,
    ::testing::Values(TipCase{.name = "NothingSelected",
                              .temps = {0, 0, 0, 0},
                              .fans = {0, 0, 0},
                              .units = 'C',
                              .fanLabel = "Fan",
                              .expected = "Kelvora"},
                      TipCase{.name = "TwoTemperaturesAndAFan",
                              .temps = {1, 1, 0, 0},
                              .fans = {1, 0, 0},
                              .units = 'C',
                              .fanLabel = "CPU Fan",
                              .expected = "MB:40.0\xB0"
                                          "C, CPU:45.5\xB0"
                                          "C; CPU Fan:4500"},
                      TipCase{.name = "FansOnlyHaveNoSemicolon",
                              .temps = {0, 0, 0, 0},
                              .fans = {1, 1, 0},
                              .units = 'C',
                              .fanLabel = "Fan",
                              .expected = "Fan:4500, Fan:4501"},
                      TipCase{.name = "Fahrenheit",
                              .temps = {1, 0, 0, 0},
                              .fans = {0, 0, 0},
                              .units = 'F',
                              .fanLabel = "Fan",
                              .expected = "MB:104.0\xB0"
                                          "F"},
                      // The second and third fans' pieces would pass 63 characters: left out
                      // whole, each with the separator that would have come before it.
                      TipCase{.name = "APieceThatDoesNotFitIsLeftOutWithItsSeparator",
                              .temps = {1, 1, 1, 1},
                              .fans = {1, 1, 1},
                              .units = 'C',
                              .fanLabel = "Fan",
                              .expected = "MB:40.0\xB0"
                                          "C, CPU:45.5\xB0"
                                          "C, Temp3:51.0\xB0"
                                          "C, Temp4:56.5\xB0"
                                          "C; Fan:4500"},
                      // "; Chassis fan:4500" does not fit after the four temperatures: the
                      // text ends with the last temperature, not with "; ".
                      TipCase{.name = "NoSemicolonWithoutTheFanAfterIt",
                              .temps = {1, 1, 1, 1},
                              .fans = {0, 1, 0},
                              .units = 'C',
                              .fanLabel = "Chassis fan",
                              .expected = "MB:40.0\xB0"
                                          "C, CPU:45.5\xB0"
                                          "C, Temp3:51.0\xB0"
                                          "C, Temp4:56.5\xB0"
                                          "C"},
                      // A first temperature too long to fit (a reading of 1e60 degrees) is
                      // left out, and the next piece starts the text without a separator.
                      TipCase{.name = "ALeftOutFirstPieceLeavesNoSeparatorBehind",
                              .temps = {1, 1, 0, 0},
                              .fans = {1, 0, 0},
                              .units = 'C',
                              .fanLabel = "Fan",
                              .expected = "CPU:45.5\xB0"
                                          "C; Fan:4500",
                              .firstReading = 1e60}),
    test::CaseName());

}  // namespace
}  // namespace kelvora
