/*
 * Checks the values in a board entry and converts between physical units and register counts. Bad
 * entries end in BoardNode::Fail, which never returns, so the code after a check can rely on it.
 * ApplyInputs offers each number to the model and then has CheckShowable measure it against the
 * model's span; CountSpan and FanSpan compute such spans, and RoundClamp and FanCount produce the
 * counts.
 */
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
        // The sign is tested before the cast to unsigned, which would turn -1 into a huge register
        // number.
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

InputSpan CountSpan(double atZero, double perCount, int lowest, int highest) {
    // For counts 0 to 255 at 0.016 per count from zero, the ends are -0.008 and 4.088.
    const double a = atZero + (lowest - 0.5) * perCount, b = atZero + (highest + 0.5) * perCount;
    // A negative perCount makes the first end the larger one, so the two are swapped.
    return a < b ? InputSpan{a, b} : InputSpan{b, a};
}

InputSpan FanSpan(double clock) {
    // A quotient of 0.5 still rounds to count 1, hence twice the clock.
    return {0, 2 * clock};
}

namespace {

// How far beyond a span of 256 counts an input may lie: up to 2^31 counts.
constexpr double kSpansBeyond = 2147483648.0 / 256.0;

bool Convertible(double value, const std::optional<InputSpan>& span) {
    if (!std::isfinite(value))
        return false;
    if (!span)
        return true;
    // A span of 256 counts at 0.016 is 4.096 wide, so the reach is 2^31 x 0.016, about 34 million.
    const double reach = kSpansBeyond * (span->highest - span->lowest);
    return value >= span->lowest - reach && value <= span->highest + reach;
}

}  // namespace

void CheckShowable(const BoardNode& v, const ChipModel& model, const std::string& chip,
                   const std::string& name, double value) {
    const std::optional<InputSpan> span = model.Showable(name);
    if (Convertible(value, span))
        return;
    char text[256];
    if (span) {
        std::snprintf(text, sizeof text,
                      "input \"%.40s\" = %g is far outside what the %.30s can show (%g to %g)",
                      name.c_str(), value, chip.c_str(), span->lowest, span->highest);
    } else {
        std::snprintf(text, sizeof text, "input \"%.40s\" = %g is no value the %.30s can take",
                      name.c_str(), value, chip.c_str());
    }
    v.Fail(text);
}

void ApplyInputs(const BoardNode& entry, ChipModel& model, const std::string& chip,
                 const char* known) {
    if (!entry.Has("inputs"))
        return;
    entry.At("inputs").ForEachMember([&](const std::string& name, const BoardNode& v) {
        if (!v.Json().is_number())
            v.Fail("an input is a number (volts, degrees or rpm)");
        // SetInput goes first so that an unknown name fails here; in CheckShowable a missing span
        // then means no limit.
        if (!model.SetInput(name, v.Number())) {
            v.Fail(chip + " has no input \"" + name + "\" (it has " + known + ")");
        }
        CheckShowable(v, model, chip, name, v.Number());
    });
}

int RoundClamp(double value, int lo, int hi) {
    // NaN passes both comparisons below, and casting it to int is undefined. The limits are
    // likewise applied before the cast.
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
    // Written as a negation so that NaN also counts as a stopped fan.
    if (!(rpm > 0) || divisor == 0)
        return 0xFF;
    // A clock of 1350000 at 5400 rpm and divisor 2 gives 125.
    const double count = std::round(clock / (rpm * divisor));
    if (count >= 255)
        return 0xFF;
    return static_cast<uint8_t>(count < 1 ? 1 : count);
}

uint16_t U16Or(const BoardNode& node, const char* key, uint16_t fallback) {
    return node.Has(key) ? node.At(key).U16() : fallback;
}

}  // namespace kelvora::sim
