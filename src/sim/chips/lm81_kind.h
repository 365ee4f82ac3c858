#pragma once
#include <array>

#include "sim/chips/input_defs.h"

// The six voltage inputs the LM81 and its successor the LM87 scale alike: input 0 for
// +2.5V, inputs 1 and 5 for processor cores, then +3.3V, +5V and +12V.
namespace kelvora::sim {

inline constexpr std::array<InputDef, 6> kLm81Voltages{{
    inputs::Volt("in0", 0x20, 0.013, 2.5),
    inputs::Volt("in1", 0x21, 0.0141, inputs::kVcore),
    inputs::Volt("in2", 0x22, 0.0172, 3.3),
    inputs::Volt("in3", 0x23, 0.026, 5.0),
    inputs::Volt("in4", 0x24, 0.0625, 12.0),
    inputs::Volt("in5", 0x25, 0.0141, inputs::kVcore),
}};

}  // namespace kelvora::sim
