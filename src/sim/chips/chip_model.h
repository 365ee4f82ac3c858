#pragma once
#include <cstdint>
#include <string>

#include "sim/machine.h"

namespace kelvora::sim {

// A simulated chip whose physical inputs and registers a board timeline can change
// while the machine runs. Names are those of the board file's "inputs" object.
class ChipModel : public Device {
  public:
    // False when the chip has no input of that name.
    virtual bool SetInput(const std::string& name, double value) = 0;
    // False when the register does not exist. For banked parts, bank 0.
    virtual bool SetRegister(uint16_t reg, uint8_t value) = 0;
};

}  // namespace kelvora::sim
