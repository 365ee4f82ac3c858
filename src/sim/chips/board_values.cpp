#include "sim/chips/board_values.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace kelvora::sim {

std::string Hex(unsigned v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", v);
    return text;
}

void ReadRegisterObject(const BoardNode& node, unsigned maxReg, unsigned maxValue,
                        const std::string& chip,
                        const std::function<bool(unsigned reg, unsigned value)>& set) {
    node.ForEachMember([&](const std::string& key, const BoardNode& v) {
        int64_t reg = 0;
        if (!ParseIntegerText(key, reg) || reg < 0 || reg > static_cast<int64_t>(maxReg)) {
            v.Fail("\"" + key + "\" is not a register number (0 to " + Hex(maxReg) + ")");
        }
        const auto value = static_cast<unsigned>(v.Integer(0, maxValue));
        if (!set(static_cast<unsigned>(reg), value)) {
            v.Fail(chip + " has no register " + Hex(static_cast<unsigned>(reg)) + " that takes " +
                   Hex(value));
        }
    });
}

void ApplyInputs(const BoardNode& entry, ChipModel& model, const std::string& chip,
                 const char* known) {
    if (!entry.Has("inputs"))
        return;
    entry.At("inputs").ForEachMember([&](const std::string& name, const BoardNode& v) {
        if (!v.Json().is_number())
            v.Fail("an input is a number (volts, degrees or rpm)");
        if (!model.SetInput(name, v.Number())) {
            v.Fail(chip + " has no input \"" + name + "\" (it has " + known + ")");
        }
    });
}

int RoundClamp(double value, int lo, int hi) {
    if (std::isnan(value))
        return lo;
    const double r = std::round(value);
    if (r < lo)
        return lo;
    if (r > hi)
        return hi;
    return static_cast<int>(r);
}

uint8_t FanCount(double rpm, double clock, unsigned divisor) {
    if (!(rpm > 0) || divisor == 0)
        return 0xFF;
    const double count = std::round(clock / (rpm * divisor));
    if (count >= 255)
        return 0xFF;
    return static_cast<uint8_t>(count < 1 ? 1 : count);
}

uint16_t U16Or(const BoardNode& node, const char* key, uint16_t fallback) {
    return node.Has(key) ? node.At(key).U16() : fallback;
}

}  // namespace kelvora::sim
