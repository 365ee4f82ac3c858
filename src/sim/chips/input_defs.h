#pragma once
#include <array>
#include <cstddef>

#include "sim/chips/monitor_chip.h"

// Short constructors for the input tables of the models.
namespace kelvora::sim::inputs {

// Volts the readout shows for the slot: (raw + add) x scale + offset.
constexpr InputDef Volt(const char* name, uint8_t reg, double scale, double nominal,
                        double offset = 0, double add = 0) {
    InputDef s{name, Conv::Volt, reg};
    s.scale = scale;
    s.offset = offset;
    s.add = add;
    s.nominal = nominal;
    return s;
}

constexpr InputDef Temp(const char* name, uint8_t reg, double nominal) {
    InputDef s{name, Conv::SignedTemp, reg};
    s.nominal = nominal;
    return s;
}

constexpr InputDef OffsetTemp(const char* name, uint8_t reg, double offset, double nominal) {
    InputDef s{name, Conv::OffsetTemp, reg};
    s.offset = offset;
    s.nominal = nominal;
    return s;
}

constexpr InputDef HalfTemp(const char* name, uint8_t reg, uint8_t halfReg, double nominal) {
    InputDef s{name, Conv::HalfTemp, reg};
    s.halfReg = halfReg;
    s.nominal = nominal;
    return s;
}

constexpr InputDef Fan(const char* name, uint8_t reg, uint8_t fan, double nominal,
                       uint8_t special = 0) {
    InputDef s{name, Conv::Fan, reg};
    s.fan = fan;
    s.special = special;
    s.nominal = nominal;
    return s;
}

constexpr InputDef Special(const char* name, uint8_t tag, double nominal) {
    InputDef s{name, Conv::Special, 0};
    s.special = tag;
    s.nominal = nominal;
    return s;
}

// One input table from the row groups a family's parts share, in the order given.
template <std::size_t... N>
constexpr std::array<InputDef, (N + ...)> Join(const std::array<InputDef, N>&... groups) {
    std::array<InputDef, (N + ...)> out{};
    std::size_t i = 0;
    for (const auto group : {std::span<const InputDef>(groups)...})
        for (const InputDef& row : group)
            out[i++] = row;
    return out;
}

// Nominal values every model powers on with, so that an unconfigured part reads like
// a working board.
constexpr double kVcore = 2.0;
constexpr double kTemp1 = 40, kTemp2 = 45, kTemp3 = 35;
constexpr double kFan1 = 3000, kFan2 = 3200, kFan3 = 3400;

}  // namespace kelvora::sim::inputs
