/*
 * Looks a voltage channel up in a short table of nominal rail voltages; a channel without a row,
 * such as 0 or 1, gets no value rather than zero.
 */
#include "platform/linux/hwmon_rails.h"

namespace kelvora::linux_platform {

namespace {

struct Rail {
    int channel;
    double nominal;
};

constexpr Rail kRails[] = {
    {2, 5.0},    // +5VSB
    {3, 3.3},    // +3.3V
    {4, 5.0},    // +5V
    {5, 12.0},   // +12V
    {6, -5.0},   // -5V
    {7, -12.0},  // -12V
    {8, 3.0},    // Vbat
};

}  // namespace

std::optional<double> HwmonRailNominal(int voltChannel) {
    for (const Rail& rail : kRails) {
        if (rail.channel == voltChannel)
            return rail.nominal;
    }
    return std::nullopt;
}

}  // namespace kelvora::linux_platform
