#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace kelvora::sim {

// The two fan counters of a bridge monitor on the LM78 pattern: counts of a 1.35 MHz
// clock in two consecutive registers, divisors in bits 4-5 and 6-7 of register 0x47.
// Each counter follows the speed the board gives it, or keeps a raw count written to it.
class DividedFanPair {
  public:
    using Registers = std::array<uint8_t, 128>;

    explicit DividedFanPair(uint8_t firstCountReg) : first_(firstCountReg) {}

    // "fan1" or "fan2": the speed that counter follows from now on; false for any other name.
    bool SetSpeed(Registers& regs, const std::string& name, double rpm);
    // Whether `name` is one of the two counters' inputs.
    static bool IsFan(const std::string& name) { return name == "fan1" || name == "fan2"; }
    // The speeds a counter can show.
    static double FastestRpm();
    // A count written straight into `reg` (if it is one of the two) stays as written.
    void CountGivenRaw(unsigned reg);
    // The counts for the speeds followed, under the divisors now in 0x47.
    void Update(Registers& regs) const;

  private:
    uint8_t first_;
    double rpm_[2] = {-1, -1};  // negative: the count register is given raw
};

}  // namespace kelvora::sim
