/*
 * Keeps two fan count registers in step with speeds given in rpm. SetSpeed recomputes the counts
 * itself, but after a change to the divisors in 0x47 Update has to be called again.
 */
#include "sim/chips/divided_fan_pair.h"

#include "sim/chips/board_values.h"

namespace kelvora::sim {

namespace {
constexpr double kFanClock = 1350000.0;
}

double DividedFanPair::FastestRpm() {
    return FanSpan(kFanClock).highest;
}

bool DividedFanPair::SetSpeed(Registers& regs, const std::string& name, double rpm) {
    if (name != "fan1" && name != "fan2")
        return false;
    rpm_[name == "fan1" ? 0 : 1] = rpm;
    Update(regs);
    return true;
}

void DividedFanPair::CountGivenRaw(unsigned reg) {
    if (reg == first_ || reg == first_ + 1u)
        rpm_[reg - first_] = -1;
}

void DividedFanPair::Update(Registers& regs) const {
    for (int i = 0; i < 2; ++i) {
        if (rpm_[i] < 0)
            continue;
        // With 0x50 in 0x47 both exponents are 1, so both divisors are 2.
        const unsigned exp = (regs[0x47] >> (4 + 2 * i)) & 3;
        regs[first_ + i] = FanCount(rpm_[i], kFanClock, 1u << exp);
    }
}

}  // namespace kelvora::sim
