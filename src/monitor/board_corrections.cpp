/*
 * Recomputes voltages and derives temperatures for boards wired differently from the chip's
 * reference design. Two constant tables drive it: one lists the channels each divider setting
 * replaces, the other holds a linear formula for each special temperature source. Both functions
 * search their table for the given code and work from values already read, so the chip has to be
 * read first. A divider writes over voltages that are already filled in, and channels it does not
 * list keep theirs.
 */
#include "monitor/board_corrections.h"

#include <span>

#include "sensors/chip_state.h"
#include "sensors/conversions.h"

namespace kelvora {

namespace {

// A channel a board's divider recomputes: the raw slot's count (or the VT82C686A's
// 25 x raw + 133) times the board's volts per count.
struct DividerChannel {
    uint8_t channel;
    // Index into rawVolt; it often differs from the channel, since boards wire their inputs in
    // their own order.
    uint8_t raw;
    // A negative factor turns the unsigned count into a negative voltage.
    double voltsPerCount;
    bool vt82c686aCounts = false;
};

struct BoardDivider {
    int32_t setting;
    const char* name;  // as the Adjustment page shows it
    // A view of one of the constant arrays below; they last as long as the program, so it cannot
    // dangle.
    std::span<const DividerChannel> channels;
};

// A count of 197 in raw slot 4 gives 197 x 0.0608 = 11.98 V on channel 5.
constexpr DividerChannel kWinbond[] = {
    {.channel = 5, .raw = 4, .voltsPerCount = 0.0608},
    {.channel = 6, .raw = 6, .voltsPerCount = -0.0240794701986755},
    {.channel = 7, .raw = 5, .voltsPerCount = -0.05562913907284769},
};
constexpr DividerChannel kTekram[] = {{.channel = 7, .raw = 5, .voltsPerCount = 0.06304}};
constexpr DividerChannel kAbitKa7[] = {
    {.channel = 2, .raw = 1, .voltsPerCount = 0.010730593607305935, .vt82c686aCounts = true}};
// These factors apply after the count conversion: raw 200 becomes 25 x 200 + 133 = 5133, which
// gives 1.22 V on channel 0.
constexpr DividerChannel kFicAz11[] = {
    {.channel = 0, .raw = 0, .voltsPerCount = 0.00023782343987823439, .vt82c686aCounts = true},
    {.channel = 2, .raw = 1, .voltsPerCount = 0.000380517503805175, .vt82c686aCounts = true},
    {.channel = 4, .raw = 3, .voltsPerCount = 0.00076103500761035, .vt82c686aCounts = true},
    {.channel = 5, .raw = 4, .voltsPerCount = 0.0018645357686453577, .vt82c686aCounts = true},
};
constexpr DividerChannel kPcChipsM590[] = {
    {.channel = 0, .raw = 0, .voltsPerCount = 0.016},
    {.channel = 3, .raw = 1, .voltsPerCount = 0.013333333333333334},
    {.channel = 4, .raw = 2, .voltsPerCount = 0.02688},
    {.channel = 5, .raw = 3, .voltsPerCount = 0.064},
};
constexpr DividerChannel kPcChipsM599[] = {{.channel = 5, .raw = 0, .voltsPerCount = 0.0608}};
// The QDI BX1's +5V input sits behind the usual 0.0608 V/count divider.
constexpr DividerChannel kQdiBx1[] = {
    {.channel = 0, .raw = 0, .voltsPerCount = 0.01},
    {.channel = 1, .raw = 1, .voltsPerCount = 0.01},
    {.channel = 4, .raw = 3, .voltsPerCount = 0.0608},
};

constexpr BoardDivider kDividers[] = {
    {1, "Winbond", kWinbond},
    {2, "Tekram", kTekram},
    {3, "Abit KA7", kAbitKa7},
    {4, "FIC AZ-11", kFicAz11},
    {5, "PC-Chips M590", kPcChipsM590},
    {6, "PC-Chips M599", kPcChipsM599},
    {7, "QDI BX1", kQdiBx1},
};

// A board formula: offset + input x factor x scale, the input a chip temperature or a
// raw voltage slot's count.
struct BoardTemperature {
    enum class Input : uint8_t { ChipTemperature, RawVoltage };
    int32_t sourceCode;
    const char* name;
    Input input;
    // Counts from zero, so 1 means the second chip temperature or raw slot 1.
    uint8_t index;
    double factor;
    double scale;
    double offset;
};

// "Asus CUSL2": 25 + 30/43 of chip temperature 2; "Tekram": raw slot 1 x 0.627 - 1.88.
constexpr BoardTemperature kBoardTemperatures[] = {
    {0xF0, "Asus CUSL2", BoardTemperature::Input::ChipTemperature, 1, 0.023255813953488372, 30, 25},
    {0xF1, "Tekram", BoardTemperature::Input::RawVoltage, 1, 0.627, 1, -1.88},
};

}  // namespace

void ApplyVoltDivider(int32_t voltDivider, const ChipRaw& raw, double volts[9]) {
    for (const BoardDivider& board : kDividers) {
        if (board.setting != voltDivider)
            continue;
        for (const DividerChannel& c : board.channels) {
            const uint8_t r = raw.rawVolt[c.raw];
            // Assigned, not added: the value the profile's mapping produced for this channel is
            // discarded.
            volts[c.channel] =
                VoltsFromCounts(c.vt82c686aCounts ? Vt82c686aCounts(r) : r, c.voltsPerCount);
        }
        // Each setting occurs once in the table, so nothing further can match.
        return;
    }
}

bool BoardFormulaTemperature(int32_t sourceCode, const double chipTemps[3], const ChipRaw& raw,
                             double& degrees) {
    for (const BoardTemperature& t : kBoardTemperatures) {
        if (t.sourceCode != sourceCode)
            continue;
        const double input = t.input == BoardTemperature::Input::ChipTemperature
                                 ? chipTemps[t.index]
                                 : static_cast<double>(raw.rawVolt[t.index]);
        // "Asus CUSL2" at 43 degrees gives 25 + 43 x 1/43 x 30 = 55; "Tekram" at a count of 50
        // gives -1.88 + 50 x 0.627 = 29.47.
        degrees = t.offset + input * t.factor * t.scale;
        return true;
    }
    // `degrees` has not been touched here, so the caller needs a default of its own.
    return false;
}

}  // namespace kelvora
