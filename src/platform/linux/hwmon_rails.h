#pragma once
#include <optional>

namespace kelvora::linux_platform {

// What a voltage channel's rail should read, in volts, on a PC whose channels come from
// its hwmon devices: the supplies' own voltages (+5VSB, +3.3V, +5V, +12V, -5V, -12V)
// and the CMOS battery's 3 V. None for channel 0, the CPU core, whose voltage the CPU
// asks for (its VID), and for channel 1, which no rail of its own fixes.
[[nodiscard]] std::optional<double> HwmonRailNominal(int voltChannel);

}  // namespace kelvora::linux_platform
