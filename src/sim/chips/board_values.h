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

// The values that a count of `lowest` to `highest` stands for when value = atZero +
// count x perCount, with the half count beyond each end that still rounds to it.
InputSpan CountSpan(double atZero, double perCount, int lowest = 0, int highest = 255);
// Degrees in a two's-complement byte: -128 to 127.
inline constexpr InputSpan kByteDegrees{-128.5, 127.5};
// A fan counter of `clock` counts per minute at divisor 1 counts down to 1: anything
// faster reads as the fastest speed. A stopped fan is 0.
InputSpan FanSpan(double clock);

// Fails at `v` when `value` is no value the chip can take for input `name`: not a
// finite number, or so far outside what the chip can show that its count would not
// fit 32 bits (more than 2^31 / 256 times the span beyond either end, such as 1e19
// volts). Inputs beyond the span but short of that saturate the part, as a real
// overloaded input does.
void CheckShowable(const BoardNode& v, const ChipModel& model, const std::string& chip,
                   const std::string& name, double value);

// Rounds to the nearest integer and limits it to lo..hi.
int RoundClamp(double value, int lo, int hi);

// The count a fan-speed counter latches: clock / (rpm x divisor), 255 (overflow)
// for a fan standing still or too slow to count, never 0.
uint8_t FanCount(double rpm, double clock, unsigned divisor);

// An integer of a board entry, with a default when absent.
uint16_t U16Or(const BoardNode& node, const char* key, uint16_t fallback);

}  // namespace kelvora::sim
