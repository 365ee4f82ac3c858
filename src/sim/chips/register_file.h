#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace kelvora::sim {

// Power-on contents of a run of registers: first..last read `value`; a host write
// changes only the bits in `writable` (0 for a reading or an ID register).
struct RegInit {
    uint8_t first;
    uint8_t last;
    uint8_t value;
    uint8_t writable;
};

// A chip's 8-bit register file as the chip itself holds it. Registers not named by
// an initialiser read 0 and ignore host writes, as the reserved registers of these
// parts do.
class RegisterFile {
  public:
    void Load(std::span<const RegInit> init) {
        for (const RegInit& r : init) {
            for (unsigned reg = r.first; reg <= r.last; ++reg) {
                value_[reg] = r.value;
                writable_[reg] = r.writable;
            }
        }
    }
    uint8_t Get(uint8_t reg) const { return value_[reg]; }
    // The chip's own update (a conversion result, a board value): all bits.
    void Set(uint8_t reg, uint8_t value) { value_[reg] = value; }
    // A write from the host: the read-only bits keep their value.
    void HostWrite(uint8_t reg, uint8_t value) {
        value_[reg] =
            static_cast<uint8_t>((value_[reg] & ~writable_[reg]) | (value & writable_[reg]));
    }

  private:
    std::array<uint8_t, 256> value_{};
    std::array<uint8_t, 256> writable_{};
};

}  // namespace kelvora::sim
