#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "sim/board_reader.h"
#include "sim/chips/chip_model.h"

namespace kelvora::sim {

// Reads an object whose keys are register numbers (0 to maxReg) and whose values are
// raw register contents (0 to maxValue). `set` returns false when the chip has no
// such register, which fails with a message naming the chip.
void ReadRegisterObject(const BoardNode& node, unsigned maxReg, unsigned maxValue,
                        const std::string& chip,
                        const std::function<bool(unsigned reg, unsigned value)>& set);

// Applies the entry's "inputs" object (name: number) through the model's SetInput;
// an unknown name fails with the list of names the chip takes.
void ApplyInputs(const BoardNode& entry, ChipModel& model, const std::string& chip,
                 const char* known);

// A register number, value or port as the messages show it: "0x" and at least two
// upper-case hex digits.
std::string Hex(unsigned v);

// Rounds to the nearest integer and limits it to lo..hi.
int RoundClamp(double value, int lo, int hi);

// The count a fan-speed counter latches: clock / (rpm x divisor), 255 (overflow)
// for a fan standing still or too slow to count, never 0.
uint8_t FanCount(double rpm, double clock, unsigned divisor);

// An integer of a board entry, with a default when absent.
uint16_t U16Or(const BoardNode& node, const char* key, uint16_t fallback);

}  // namespace kelvora::sim
