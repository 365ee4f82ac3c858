#pragma once
#include <cstdint>

namespace kelvora {

struct ChipRaw;

// Board makers put other dividers in front of the chip's inputs than the chip's
// reference design; the VoltDivider setting names the board, and its channels are
// recomputed from the raw voltage slots, whatever the profile maps (an absent
// channel too). Setting 0, "Normal", and unknown settings change nothing.
void ApplyVoltDivider(int32_t voltDivider, const ChipRaw& raw, double volts[9]);

// The boards whose temperature the user takes from a formula instead of a sensor: the
// temperature-source codes 0xF0 ("Asus CUSL2") and 0xF1 ("Tekram"). Sets `degrees`
// and returns true for one of them; false for any other code.
[[nodiscard]] bool BoardFormulaTemperature(int32_t sourceCode, const double chipTemps[3],
                                           const ChipRaw& raw, double& degrees);

}  // namespace kelvora
