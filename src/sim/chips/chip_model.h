#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "sim/machine.h"

namespace kelvora::sim {

// The values of a physical input that a part can show, in the input's unit (volts,
// degrees Celsius, rpm): its count runs from one end of the register to the other.
// Beyond them the register saturates, as on the real part.
struct InputSpan {
    double lowest = 0;
    double highest = 0;
};

// A simulated chip whose physical inputs and registers a board timeline can change
// while the machine runs. Names are those of the board file's "inputs" object.
class ChipModel : public Device {
  public:
    // False when the chip has no input of that name.
    virtual bool SetInput(const std::string& name, double value) = 0;
    // What the input can show; none when the chip has no such input or sets no limit.
    virtual std::optional<InputSpan> Showable(const std::string& name) const {
        (void)name;
        return std::nullopt;
    }
    // False when the register does not exist. For banked parts, bank 0.
    virtual bool SetRegister(uint16_t reg, uint8_t value) = 0;
};

}  // namespace kelvora::sim
